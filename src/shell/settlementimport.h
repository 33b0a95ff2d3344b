#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

class Database;

// The settlement list as the postal service publishes it, saved as CSV by a spreadsheet: read,
// compared with the register's list, and put in its place. A bad line is refused and counted,
// never the end of the file.
namespace settlementimport {

struct Settlement
{
    QString name;
    QString postcode;
    QString county;
    bool operator==(const Settlement &) const = default;
};

struct RefusedLine
{
    int number; // 1-based line of the file
    QString reason;
};

struct Reading
{
    QVector<Settlement> rows;
    QVector<RefusedLine> refused;
    bool windows1250 = false;
    QChar separator;
};

// Reads the file's text: UTF-8 (with or without its mark) or Windows-1250, semicolons or commas,
// a header row naming the columns in Hungarian or English. Throws StoreError (Hungarian message)
// when the file cannot be read or its header names no postcode and settlement column.
Reading readFile(const QString &path);
Reading readBytes(const QByteArray &bytes);

struct Comparison
{
    int rows = 0; // usable rows of the file
    int added = 0; // postcode and settlement the register does not have
    int changed = 0; // the register has them under another county
    int removed = 0; // the register has them, the file does not
};
Comparison compare(Database &db, const Reading &reading);

// The summary shown before the question, refused line numbers included.
QString summaryText(const Reading &reading, const Comparison &comparison);

// Puts the rows in place of the whole settlement table in one unit. A list with no row changes
// nothing and gives false.
bool replace(Database &db, const QVector<Settlement> &rows);

} // namespace settlementimport
