#include "app/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>

namespace {

// Qt reads a few options of its own from the same command line (the window system to use):
// they are let through unannounced rather than refused as unknown.
QList<QCommandLineOption> qtOptions()
{
    QList<QCommandLineOption> options;
    for (const char *name : {"platform", "display"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("x"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        options << option;
    }
    return options;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption data({QStringLiteral("d"), QStringLiteral("data")}, QString(),
                                  QStringLiteral("KÖNYVTÁR"));
    QCommandLineParser parser;
    // Qt's own options are written with one dash and a whole word (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions({help, version, data});
    parser.addOptions(qtOptions());

    CommandLine result;
    result.action = CommandLine::Action::Error;
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        result.error = unknown.isEmpty()
            ? QStringLiteral("hiányzik egy kapcsoló értéke (például: --data KÖNYVTÁR)")
            : QStringLiteral("ismeretlen kapcsoló: %1%2")
                  .arg(unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                       unknown.first());
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        result.error =
            QStringLiteral("fölösleges argumentum: %1").arg(parser.positionalArguments().first());
        return result;
    }
    if (parser.isSet(data) && parser.value(data).isEmpty()) {
        result.error = QStringLiteral("a --data kapcsoló után meg kell adni az adatkönyvtárat");
        return result;
    }
    result.action = parser.isSet(help) ? CommandLine::Action::Help
        : parser.isSet(version)        ? CommandLine::Action::Version
                                       : CommandLine::Action::Run;
    // Absolute, so that a restart from another working folder finds the same data.
    if (parser.isSet(data))
        result.dataDir = QDir::cleanPath(QDir::current().absoluteFilePath(parser.value(data)));
    return result;
}

QString helpText()
{
    return QStringLiteral(
        "Használat: pelmora [kapcsolók]\n"
        "Pelmora – ingatlan-nyilvántartás ingatlanirodáknak.\n"
        "\n"
        "Kapcsolók:\n"
        "  -d, --data KÖNYVTÁR  ebben az adatkönyvtárban dolgozik (a PELMORA_DATA helyett)\n"
        "  -h, --help           kiírja ezt a leírást, és kilép\n"
        "  -v, --version        kiírja a program verzióját, és kilép\n"
        "\n"
        "Környezeti változók:\n"
        "  PELMORA_DATA     az adatkönyvtár, ha nincs --data\n"
        "                   (különben $XDG_DATA_HOME/Pelmora, alapesetben ~/.local/share/Pelmora)\n"
        "  PELMORA_DB       az irodai PostgreSQL-szerver címe (postgresql://...)\n"
        "  XDG_CONFIG_HOME  a munkaállomás beállításainak helye: Pelmora/Pelmora.conf\n"
        "                   (alapesetben ~/.config)\n");
}

QString versionText()
{
    return QStringLiteral("Pelmora " PELMORA_VERSION "\n");
}
