#pragma once

#include <QSettings>
#include <QString>

class Database;

// Where the register lives and what a new one starts with.
namespace datadirectory {

// The folder the alias `Pelmora` stands for: PELMORA_DATA when set (tests, agencies that keep
// their data elsewhere, and the program's --data option, which main() hands over through it),
// else Pelmora in the user's data folder ($XDG_DATA_HOME, by default ~/.local/share). Read
// from the environment on every call. Ends with a path separator.
QString resolve();

// The workstation's own settings (its backups, the office server it works on), kept apart from
// the register: Pelmora/Pelmora.conf in the user's configuration folder ($XDG_CONFIG_HOME, by
// default ~/.config). The folder is looked up on every call, never cached for the process.
QString settingsPath();
QSettings settings();

// The rows a new register starts with: the settings record (version 3) and the property types
// and settlements delivered with the program. The seed of the database that makes the tables,
// so the register is made whole or not at all.
void seed(Database &db);

// For a database made just now: the licence text. A database that was there already is left as
// it is. Either way a missing photo folder is made, and the photo folder is brought in step
// with the records, as a crash may have left it.
void prepare(Database &db);

QString imagesDir(const QString &dataDir); // with a trailing separator
QString lockFilePath(const QString &dataDir);
QString licencePath(const QString &dataDir);

} // namespace datadirectory
