// pelmora-screenshots DIR: the README's pictures, taken of the program itself on a sample
// register (the benchmarks' synthetic one) in a temporary data directory. Run it headless:
//   QT_QPA_PLATFORM=offscreen LANG=hu_HU.UTF-8 build/docs/pelmora-screenshots docs
#include "bench/generator.h"
#include "shell/main.h"
#include "shell/program.h"
#include "store/cursor.h"
#include "store/database.h"
#include "store/datadirectory.h"
#include "store/tables.h"
#include "widgets/errorboundary.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

// The agency of the pictures, entered as a first start's "Beállítások" would.
void prepareRegister()
{
    Database db(datadirectory::resolve(), datadirectory::seed);
    datadirectory::prepare(db);
    Cursor defaults(db, tables::defaults, false);
    defaults.open();
    defaults.edit();
    const QList<std::pair<const char *, QString>> values {
        {"Name", QStringLiteral("Ház és Otthon Ingatlaniroda Kft.")},
        {"Irsz", QStringLiteral("6720")},
        {"Varos", QStringLiteral("Szeged")},
        {"Utca", QStringLiteral("Kárász utca 12.")},
        {"Megye", QStringLiteral("Csongrád-Csanád")},
        {"Contact", QStringLiteral("Kovács Anna")},
        {"Telefon", QStringLiteral("+36 62 123 4567")},
        {"Email", QStringLiteral("iroda@hazesotthon.hu")},
        {"Web", QStringLiteral("www.hazesotthon.hu")},
    };
    for (const auto &[field, value] : values)
        defaults.setValue(QString::fromLatin1(field), value);
    defaults.post();
    generator::generateRegister(db, 80);
}

bool save(QWidget *window, const QString &path)
{
    const bool saved = window->grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    return saved;
}

void click(TfMain *main, const char *entry)
{
    auto *label = main->findChild<QLabel *>(QString::fromLatin1(entry));
    QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {},
                      label->mapTo(main, label->rect().center()));
}

} // namespace

int main(int argc, char **argv)
{
    GuardedApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (argc != 2) {
        std::fputs("usage: pelmora-screenshots DIR\n", stderr);
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    QTemporaryDir data;
    QTemporaryDir config;
    qputenv("PELMORA_DATA", QFile::encodeName(data.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("PELMORA_SECRETS", "file");
    prepareRegister();

    Program program;
    if (!program.start())
        return 1;
    TfMain *main = program.main();
    main->setExitHandler([] {});
    program.show();
    main->resize(1180, 760);
    if (!QTest::qWaitForWindowExposed(main))
        return 1;
    bool ok = true;
    // The settings window is modal: it is photographed once it is up, then closed.
    QTimer::singleShot(300, [&] {
        auto *settings = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ok = settings && save(settings, target + QStringLiteral("beallitasok.png")) && ok;
        if (settings)
            settings->reject();
    });
    click(main, "Label88");
    click(main, "Label79");
    QTest::qWait(300);
    ok = save(main, target + QStringLiteral("kereses.png")) && ok;
    return ok ? 0 : 1;
}
