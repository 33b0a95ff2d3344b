#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for. It is read before any window system is reached, so that
// --help and --version answer on a machine with no display and touch no data.
struct CommandLine
{
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString dataDir; // --data, made absolute; empty when not given
    QString error; // for Action::Error: what was wrong, in one line
};

// `arguments` as main() received them, the program's own name first.
CommandLine parseCommandLine(const QStringList &arguments);

QString helpText();
QString versionText();
