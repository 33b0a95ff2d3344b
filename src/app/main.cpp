#include "shell/main.h"
#include "app/commandline.h"
#include "shell/program.h"
#include "widgets/errorboundary.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// With PELMORA_EXIT_WHEN_SHOWN=1 the program ends as if closed once the main window has been
// painted for the first time: the start-up benchmark times a whole start with it, from the
// process start to the window the user would see. Nothing else changes.
class QuitWhenPainted : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After this paint and those of the children it brings.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
};

// What Qt says while it reaches the window system. Where no display can be reached Qt ends the
// process with an abort after several lines of its own; the user is told so in one line instead,
// and the process ends with an error status as a failed start should.
QStringList &heldStartupMessages()
{
    static QStringList held;
    return held;
}

void holdStartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fputs("pelmora: A program nem indítható: nincs elérhető grafikus megjelenítő "
                   "(a DISPLAY vagy a WAYLAND_DISPLAY nincs beállítva, vagy nem válaszol).\n",
                   stderr);
        std::_Exit(EXIT_FAILURE);
    }
    heldStartupMessages() << qFormatLogMessage(type, context, text);
}

std::unique_ptr<GuardedApplication> makeApplication(int &argc, char **argv)
{
    const QtMessageHandler previous = qInstallMessageHandler(holdStartupMessage);
    auto app = std::make_unique<GuardedApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const QString &line : std::as_const(heldStartupMessages()))
        std::fprintf(stderr, "%s\n", qPrintable(line));
    heldStartupMessages().clear();
    return app;
}

// Answers --help, --version and a wrong command line; nothing else is touched for them.
// Returns the exit status, or nothing when the program is to start.
std::optional<int> answerCommandLine(const CommandLine &command)
{
    switch (command.action) {
    case CommandLine::Action::Help:
        std::fputs(helpText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Version:
        std::fputs(versionText().toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLine::Action::Error:
        std::fprintf(stderr, "pelmora: %s\nA kapcsolók leírása: pelmora --help\n",
                     command.error.toLocal8Bit().constData());
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = parseCommandLine(arguments);
    if (const std::optional<int> code = answerCommandLine(command))
        return *code;
    // The one lookup of the data directory reads it from there; a restart after a restore is
    // given the same command line.
    if (!command.dataDir.isEmpty())
        qputenv("PELMORA_DATA", QFile::encodeName(command.dataDir));

    const std::unique_ptr<GuardedApplication> app = makeApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelmora"));
    QApplication::setApplicationVersion(QStringLiteral(PELMORA_VERSION));
    // The installed icon of the desktop's theme (none when run from the build tree), and the
    // menu entry a Wayland desktop matches the windows with.
    QGuiApplication::setDesktopFileName(QStringLiteral("hu.pelmora.Pelmora"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("hu.pelmora.Pelmora")));
    // Qt's own dialogs (files, printing, message boxes) speak Hungarian like the rest.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    Program program;
    if (!program.start())
        return 0;
    QuitWhenPainted quitWhenPainted;
    if (qEnvironmentVariableIntValue("PELMORA_EXIT_WHEN_SHOWN") == 1)
        program.main()->installEventFilter(&quitWhenPainted);
    program.show();
    const int code = QApplication::exec();
    // A restore replaces the data once the register is closed; the program then starts again
    // from scratch, so that no window keeps anything of the data it replaced.
    if (program.shutDown())
        QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                QCoreApplication::arguments().mid(1));
    return code;
}
