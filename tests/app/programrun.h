#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The program run as a user would start it, in a home of its own: no display unless a test gives
// one, no data or settings of the developer's, and no backup at quit.
struct ProgramRun
{
    QTemporaryDir dir;
    QProcessEnvironment env;
    QString out;
    QString err;
    int code = -1;
    bool crashed = false;

    ProgramRun()
    {
        const QString home = dir.path() + QStringLiteral("/home");
        QDir().mkpath(home + QStringLiteral("/.config/Pelmora"));
        QFile settings(home + QStringLiteral("/.config/Pelmora/Pelmora.conf"));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[mentes]\nkilepeskor=false\n");
        const QString runtime = dir.path() + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(
            runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env = QProcessEnvironment::systemEnvironment();
        for (const char *name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "PELMORA_DATA", "PELMORA_DB",
              "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_SESSION_TYPE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("PELMORA_SECRETS"), QStringLiteral("file"));
    }
    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    // The start the start-up benchmark makes: headless, ended once the main window is painted.
    void headless()
    {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PELMORA_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    }
    // False when it did not end within a minute.
    bool run(const QString &program, const QStringList &arguments,
             const QString &workingDir = QString())
    {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workingDir.isEmpty() ? dir.path() : workingDir);
        process.start(program, arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return false;
        }
        out = QString::fromUtf8(process.readAllStandardOutput());
        err = QString::fromUtf8(process.readAllStandardError());
        crashed = process.exitStatus() != QProcess::NormalExit;
        code = process.exitCode();
        return true;
    }
};
