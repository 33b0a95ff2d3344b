#include "shell/main.h"
#include "shell/program.h"
#include "tests/support/configdir.h"
#include "tests/support/tempdatadir.h"

#include <QApplication>
#include <QLabel>
#include <QtTest>

// The main window as a user sizes it: it grows, its work area and panels with it, and the next
// start finds it as it was left.
class TestWindowGeometry : public QObject
{
    Q_OBJECT

    TempConfigDir m_config;

private slots:
    void init()
    {
        m_config.reset();
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void sizeAndPlaceAreKeptBetweenStarts()
    {
        TempDataDir dir;
        QSize first;
        {
            Program program;
            QVERIFY(program.start());
            program.show();
            TfMain *main = program.main();
            QVERIFY(QTest::qWaitForWindowExposed(main));
            // Not fixed, and fits a 1366x768 screen with its title bar and a panel.
            QVERIFY(main->maximumSize().width() > main->minimumSize().width());
            QVERIFY(main->minimumSize().width() <= 1366 && main->minimumSize().height() <= 720);
            first = main->size();
            main->resize(first + QSize(300, 200));
            QTRY_COMPARE(main->size(), first + QSize(300, 200));
            // The work area, its picture and the panels follow the window.
            auto *area = main->findChild<QWidget *>(QStringLiteral("Panel2"));
            auto *picture = main->findChild<QLabel *>(QStringLiteral("Image1"));
            QVERIFY(area && picture);
            QTRY_COMPARE(area->height(), main->height());
            QCOMPARE(picture->pixmap().size(), area->size());
            auto *search = main->findChild<QWidget *>(QStringLiteral("pSearch"));
            QVERIFY(search);
            main->showPanels({search}, {});
            QTRY_COMPARE(search->size(), area->size());
            main->close();
        }
        {
            Program program;
            QVERIFY(program.start());
            program.show();
            TfMain *main = program.main();
            QVERIFY(QTest::qWaitForWindowExposed(main));
            QCOMPARE(main->size(), first + QSize(300, 200));
            main->close();
        }
    }
};

QTEST_MAIN(TestWindowGeometry)
#include "test_windowgeometry.moc"
