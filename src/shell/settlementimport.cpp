#include "shell/settlementimport.h"

#include "store/cp1250.h"
#include "store/cursor.h"
#include "store/database.h"
#include "store/record.h"
#include "store/storeerror.h"
#include "store/tables.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringConverter>
#include <QStringList>
#include <optional>

namespace settlementimport {

namespace {

constexpr int nameWidth = 50;
constexpr int countyWidth = 25;
constexpr int reasonsShown = 20;

struct Columns
{
    int postcode = -1;
    int name = -1;
    int county = -1;
    int needed() const { return std::max({postcode, name, county}) + 1; }
};

// One line's fields; nothing when a quote is left open.
std::optional<QStringList> splitLine(const QString &line, QChar separator)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                field += line.at(++i);
            else
                quoted = false;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    if (quoted)
        return std::nullopt;
    fields << field;
    return fields;
}

// A header word with case, accents, blanks and punctuation dropped ("Irányító-szám" ->
// "iranyitoszam").
QString headerKey(const QString &text)
{
    QString key;
    for (const QChar c : text.normalized(QString::NormalizationForm_D).toCaseFolded())
        if (c.isLetterOrNumber())
            key += c;
    return key;
}

Columns findColumns(const QStringList &header)
{
    static const QSet<QString> postcodeNames {
        QStringLiteral("iranyitoszam"), QStringLiteral("irsz"),       QStringLiteral("irszam"),
        QStringLiteral("postcode"),     QStringLiteral("postalcode"), QStringLiteral("zip"),
        QStringLiteral("zipcode")};
    static const QSet<QString> nameNames {
        QStringLiteral("telepules"),  QStringLiteral("telepulesnev"), QStringLiteral("helyseg"),
        QStringLiteral("helysegnev"), QStringLiteral("varos"),        QStringLiteral("settlement"),
        QStringLiteral("city"),       QStringLiteral("town"),         QStringLiteral("locality"),
        QStringLiteral("place"),      QStringLiteral("name")};
    static const QSet<QString> countyNames {QStringLiteral("megye"), QStringLiteral("varmegye"),
                                            QStringLiteral("county")};
    Columns columns;
    for (int i = 0; i < header.size(); ++i) {
        const QString key = headerKey(header.at(i));
        int *column = postcodeNames.contains(key) ? &columns.postcode
            : nameNames.contains(key)             ? &columns.name
            : countyNames.contains(key)           ? &columns.county
                                                  : nullptr;
        if (column && *column < 0)
            *column = i;
    }
    return columns;
}

QString decodeText(const QByteArray &bytes, bool *windows1250)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    *windows1250 = utf8.hasError();
    if (*windows1250)
        text = cp1250::decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

QString settlementKey(const QString &postcode, const QString &name)
{
    return postcode + QChar(0x1F) + name.toCaseFolded();
}

// The reason a line's fields are refused, or empty when they make a settlement.
QString checkRow(const Settlement &row)
{
    static const QRegularExpression postcode(QStringLiteral("^[1-9][0-9]{3}$"));
    if (!postcode.match(row.postcode).hasMatch())
        return QStringLiteral("hibás irányítószám");
    if (row.name.isEmpty())
        return QStringLiteral("hiányzik a település neve");
    if (row.name.size() > nameWidth)
        return QStringLiteral("a település neve hosszabb %1 karakternél").arg(nameWidth);
    if (row.county.size() > countyWidth)
        return QStringLiteral("a megye neve hosszabb %1 karakternél").arg(countyWidth);
    // The portal's files carry these names: one it cannot read would be stored with "?".
    if (cp1250::clean(row.name) != row.name || cp1250::clean(row.county) != row.county)
        return QStringLiteral("a név olyan betűt tartalmaz, amelyet a program nem tud tárolni");
    return {};
}

struct LineReader
{
    Columns columns;
    QChar separator;
    QHash<QString, int> seen; // settlement key -> line it came on
    Reading *reading;

    void read(const QString &line, int number)
    {
        const std::optional<QStringList> fields = splitLine(line, separator);
        if (!fields) {
            refuse(number, QStringLiteral("lezáratlan idézőjel"));
            return;
        }
        if (fields->join(QString()).trimmed().isEmpty())
            return; // a spreadsheet's empty row
        if (fields->size() < columns.needed()) {
            refuse(number, QStringLiteral("kevesebb oszlop, mint a fejlécben"));
            return;
        }
        Settlement row {fields->at(columns.name).simplified(),
                        fields->at(columns.postcode).trimmed(),
                        columns.county >= 0 ? fields->at(columns.county).simplified() : QString()};
        // The capital's districts belong to no county; the register files them as "Budapest".
        if (row.county.isEmpty() && row.name.startsWith(QStringLiteral("Budapest")))
            row.county = QStringLiteral("Budapest");
        const QString reason = checkRow(row);
        if (!reason.isEmpty()) {
            refuse(number, reason);
            return;
        }
        const QString key = settlementKey(row.postcode, row.name);
        if (const auto first = seen.constFind(key); first != seen.cend()) {
            refuse(number, QStringLiteral("ugyanaz, mint a(z) %1. sor").arg(*first));
            return;
        }
        seen.insert(key, number);
        reading->rows << row;
    }

    void refuse(int number, const QString &reason)
    {
        reading->refused << RefusedLine {number, reason};
    }
};

} // namespace

Reading readBytes(const QByteArray &bytes)
{
    Reading reading;
    const QString text = decodeText(bytes, &reading.windows1250);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    int headerLine = 0;
    while (headerLine < lines.size() && lines.at(headerLine).trimmed().isEmpty())
        ++headerLine;
    LineReader reader {{}, {}, {}, &reading};
    for (const QChar separator : {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')}) {
        const auto header =
            headerLine < lines.size() ? splitLine(lines.at(headerLine), separator) : std::nullopt;
        const Columns columns = header ? findColumns(*header) : Columns {};
        if (columns.postcode >= 0 && columns.name >= 0) {
            reader.columns = columns;
            reader.separator = separator;
            break;
        }
    }
    if (reader.separator.isNull())
        throw StoreError(QStringLiteral("A fájl első sora nem nevezi meg az irányítószám és a "
                                        "település oszlopát (például: Irányítószám;Település;"
                                        "Megye)."));
    reading.separator = reader.separator;
    for (int i = headerLine + 1; i < lines.size(); ++i)
        reader.read(lines.at(i), i + 1);
    return reading;
}

Reading readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(
            QStringLiteral("A fájl nem olvasható: %1 (%2)").arg(path, file.errorString()));
    return readBytes(file.readAll());
}

Comparison compare(Database &db, const Reading &reading)
{
    QHash<QString, QString> stored; // settlement key -> county
    Cursor settlements(db, tables::telepules, true);
    settlements.open();
    settlements.scan(
        {QStringLiteral("Name"), QStringLiteral("Irsz"), QStringLiteral("Megye")},
        [&](const Record &record) {
            stored.insert(
                settlementKey(
                    settlements.valueOf(record, QStringLiteral("Irsz")).toString().trimmed(),
                    settlements.valueOf(record, QStringLiteral("Name")).toString()),
                settlements.valueOf(record, QStringLiteral("Megye")).toString());
        });
    Comparison comparison;
    comparison.rows = int(reading.rows.size());
    int kept = 0;
    for (const Settlement &row : reading.rows) {
        const auto found = stored.constFind(settlementKey(row.postcode, row.name));
        if (found == stored.cend())
            ++comparison.added;
        else {
            ++kept;
            if (*found != row.county)
                ++comparison.changed;
        }
    }
    comparison.removed = int(stored.size()) - kept;
    return comparison;
}

QString summaryText(const Reading &reading, const Comparison &comparison)
{
    QStringList lines;
    lines << QStringLiteral("A fájl %1 használható sort tartalmaz (%2).")
                 .arg(comparison.rows)
                 .arg(reading.windows1250 ? QStringLiteral("Windows-1250")
                                          : QStringLiteral("UTF-8"));
    lines << QStringLiteral("Új település: %1").arg(comparison.added);
    lines << QStringLiteral("Megváltozott megye: %1").arg(comparison.changed);
    lines << QStringLiteral("A listából kimarad: %1").arg(comparison.removed);
    lines << QStringLiteral("Hibás, kihagyott sor: %1").arg(reading.refused.size());
    for (qsizetype i = 0; i < reading.refused.size() && i < reasonsShown; ++i)
        lines << QStringLiteral("  %1. sor: %2")
                     .arg(reading.refused.at(i).number)
                     .arg(reading.refused.at(i).reason);
    if (reading.refused.size() > reasonsShown) {
        QStringList rest;
        for (qsizetype i = reasonsShown; i < reading.refused.size(); ++i)
            rest << QString::number(reading.refused.at(i).number);
        lines << QStringLiteral("  további hibás sorok: %1").arg(rest.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

bool replace(Database &db, const QVector<Settlement> &rows)
{
    if (rows.isEmpty())
        return false;
    Database::Transaction unit(db);
    Cursor settlements(db, tables::telepules, true);
    settlements.open();
    settlements.removeAll();
    for (const Settlement &row : rows) {
        settlements.append();
        settlements.setValue(QStringLiteral("Name"), row.name);
        settlements.setValue(QStringLiteral("Irsz"), row.postcode);
        settlements.setValue(QStringLiteral("Megye"), row.county);
        settlements.post();
    }
    unit.commit();
    return true;
}

} // namespace settlementimport
