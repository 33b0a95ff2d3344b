#include "tests/app/programrun.h"

#include <QDirIterator>
#include <QtTest>

// The program's command line, run as a process: what it prints, how it ends, and that asking
// for help or a version reaches neither a display nor any data.
class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    static QString program() { return QStringLiteral(PELMORA_BINARY); }
    // Every file and folder made under the run's home: a run that must touch nothing makes none.
    static QStringList madeUnder(const ProgramRun &run)
    {
        QStringList made;
        QDirIterator it(run.path(QStringLiteral("home")), QDir::AllEntries | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            made << it.next();
        made.removeAll(run.path(QStringLiteral("home/.config")));
        made.removeAll(run.path(QStringLiteral("home/.config/Pelmora")));
        made.removeAll(run.path(QStringLiteral("home/.config/Pelmora/Pelmora.conf")));
        return made;
    }

private slots:
    void answersWithoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--help") << QStringList {QStringLiteral("--help")}
                                << QStringLiteral("--data KÖNYVTÁR");
        QTest::newRow("-h") << QStringList {QStringLiteral("-h")} << QStringLiteral("Használat:");
        QTest::newRow("--version") << QStringList {QStringLiteral("--version")}
                                   << QStringLiteral("Pelmora " PELMORA_VERSION "\n");
        QTest::newRow("-v with data")
            << QStringList {QStringLiteral("-v"), QStringLiteral("--data"), QStringLiteral("adat")}
            << QStringLiteral("Pelmora " PELMORA_VERSION "\n");
    }
    void answersWithoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        ProgramRun run;
        run.env.insert(QStringLiteral("PELMORA_DATA"), run.path(QStringLiteral("home/data")));
        QVERIFY(run.run(program(), arguments));
        QVERIFY(!run.crashed);
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.contains(expected), qPrintable(run.out));
        if (expected.endsWith(QLatin1Char('\n')))
            QCOMPARE(run.out, expected);
        QCOMPARE(run.err, QString());
        QCOMPARE(madeUnder(run), QStringList());
        QVERIFY(!QFileInfo::exists(run.path(QStringLiteral("adat"))));
    }

    void refusesWrongCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("long") << QStringList {QStringLiteral("--frobnicate")}
                              << QStringLiteral("--frobnicate");
        QTest::newRow("short") << QStringList {QStringLiteral("-x")} << QStringLiteral("-x");
        QTest::newRow("with help")
            << QStringList {QStringLiteral("--help"), QStringLiteral("--nope")}
            << QStringLiteral("--nope");
        QTest::newRow("argument") << QStringList {QStringLiteral("ingatlan.db")}
                                  << QStringLiteral("ingatlan.db");
        QTest::newRow("data without value")
            << QStringList {QStringLiteral("--data")} << QStringLiteral("--data");
    }
    void refusesWrongCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        ProgramRun run;
        run.headless();
        QVERIFY(run.run(program(), arguments));
        QVERIFY(!run.crashed);
        QCOMPARE(run.code, 2);
        QCOMPARE(run.out, QString());
        const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QStringLiteral("pelmora: ")) && lines[0].contains(named),
                 qPrintable(run.err));
        QVERIFY(lines[1].contains(QStringLiteral("--help")));
        // Not started: no register was made.
        QCOMPARE(madeUnder(run), QStringList());
    }

    // No display at all, and a display named that does not answer: one Hungarian line, an
    // error status, no abort and no register made.
    void saysWhenNoDisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::newRow("none") << QString();
        QTest::newRow("not answering") << QStringLiteral(":97");
    }
    void saysWhenNoDisplay()
    {
        QFETCH(QString, display);
        ProgramRun run;
        if (!display.isEmpty())
            run.env.insert(QStringLiteral("DISPLAY"), display);
        QVERIFY(run.run(program(), {}));
        QVERIFY2(!run.crashed, qPrintable(run.err));
        QCOMPARE(run.code, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.endsWith(QLatin1Char('\n')) && run.err.count(QLatin1Char('\n')) == 1,
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(QStringLiteral("nincs elérhető grafikus megjelenítő")),
                 qPrintable(run.err));
        QCOMPARE(madeUnder(run), QStringList());
    }

    // --data wins over PELMORA_DATA, which wins over the XDG data folder; a relative --data is
    // taken from the working folder.
    void dataDirectoryChosen_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("environment");
        QTest::addColumn<QString>("expected");
        const QStringList none;
        QTest::newRow("option over variable")
            << QStringList {QStringLiteral("--data"), QStringLiteral("@/opcio")} << true
            << QStringLiteral("opcio");
        QTest::newRow("relative option")
            << QStringList {QStringLiteral("-d"), QStringLiteral("relativ")} << true
            << QStringLiteral("relativ");
        QTest::newRow("variable") << none << true << QStringLiteral("valtozo");
        QTest::newRow("XDG_DATA_HOME") << none << false << QStringLiteral("xdg/Pelmora");
    }
    void dataDirectoryChosen()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, environment);
        QFETCH(QString, expected);
        ProgramRun run;
        run.headless();
        arguments.replaceInStrings(QStringLiteral("@"), run.path(QString()));
        if (environment)
            run.env.insert(QStringLiteral("PELMORA_DATA"), run.path(QStringLiteral("valtozo")));
        run.env.insert(QStringLiteral("XDG_DATA_HOME"), run.path(QStringLiteral("xdg")));
        QVERIFY(run.run(program(), arguments));
        QVERIFY2(!run.crashed && run.code == 0, qPrintable(run.err));
        const QStringList candidates {QStringLiteral("opcio"), QStringLiteral("relativ"),
                                      QStringLiteral("valtozo"), QStringLiteral("xdg/Pelmora"),
                                      QStringLiteral("home/.local/share/Pelmora")};
        for (const QString &candidate : candidates) {
            const bool made = QFileInfo::exists(run.path(candidate + "/pelmora.sqlite"));
            QVERIFY2(made == (candidate == expected), qPrintable(candidate));
        }
    }

    // With no variable at all the register goes where it always went; Qt's own options on the
    // command line (here the window system) are let through to Qt.
    void defaultDataDirectory()
    {
        ProgramRun run;
        run.headless();
        run.env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QVERIFY(run.run(program(), {QStringLiteral("-platform"), QStringLiteral("offscreen")}));
        QVERIFY2(!run.crashed && run.code == 0, qPrintable(run.err));
        QVERIFY(QFileInfo::exists(
            run.path(QStringLiteral("home/.local/share/Pelmora/pelmora.sqlite"))));
        QVERIFY(
            QFileInfo::exists(run.path(QStringLiteral("home/.local/share/Pelmora/licence.txt"))));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
