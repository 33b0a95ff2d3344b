#include "register/postcodelookup.h"
#include "shell/settlementimport.h"
#include "store/cp1250.h"
#include "store/cursor.h"
#include "store/database.h"
#include "store/datadirectory.h"
#include "store/storeerror.h"
#include "store/tables.h"
#include "tests/support/tempdatadir.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using settlementimport::Settlement;

namespace {

// The same list of mixed good and bad lines, as a spreadsheet saves it: `sep` between the
// fields, a header in the given words.
QString mixedList(QChar sep, const QStringList &header)
{
    const QString s = sep;
    QStringList lines {header.join(s),
                       QStringList {"1117", "Budapest XI. kerület", ""}.join(s),
                       QStringList {"7630", "Pécs", "Baranya"}.join(s),
                       QStringList {"117", "Hibás", "Pest"}.join(s), // line 4
                       QStringList {"2posta", "Hibás", "Pest"}.join(s), // line 5
                       QString(), // skipped
                       QStringList {"9400", "", "Győr-Moson-Sopron"}.join(s), // line 7
                       QStringList {"8900", "Zalaegerszeg", "Zala"}.join(s),
                       QStringLiteral("3300"), // line 9
                       QStringList {"7630", "pécs", "Baranya"}.join(s), // line 10
                       QStringList {"4400", "Nyíregyháza", "Szabolcs-Szatmár-Bereg"}.join(s),
                       QStringList {"\"6720\"", "\"Szeged \"\"belváros\"\"\"", "Csongrád"}.join(s),
                       QStringLiteral("\"1000") + s + QStringLiteral("Nyitott"), // line 13
                       QString()};
    return lines.join(QStringLiteral("\r\n"));
}

const QVector<Settlement> expectedRows {
    {QStringLiteral("Budapest XI. kerület"), QStringLiteral("1117"), QStringLiteral("Budapest")},
    {QStringLiteral("Pécs"), QStringLiteral("7630"), QStringLiteral("Baranya")},
    {QStringLiteral("Zalaegerszeg"), QStringLiteral("8900"), QStringLiteral("Zala")},
    {QStringLiteral("Nyíregyháza"), QStringLiteral("4400"),
     QStringLiteral("Szabolcs-Szatmár-Bereg")},
    {QStringLiteral("Szeged \"belváros\""), QStringLiteral("6720"), QStringLiteral("Csongrád")},
};

QList<int> refusedNumbers(const settlementimport::Reading &reading)
{
    QList<int> numbers;
    for (const auto &line : reading.refused)
        numbers << line.number;
    return numbers;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QVector<Settlement> storedSettlements(Database &db)
{
    Cursor cursor(db, tables::telepules, true);
    cursor.open();
    QVector<Settlement> rows;
    for (cursor.first(); !cursor.atEnd(); cursor.next())
        rows << Settlement {cursor.text(QStringLiteral("Name")),
                            cursor.text(QStringLiteral("Irsz")),
                            cursor.text(QStringLiteral("Megye"))};
    return rows;
}

} // namespace

// The settlement list read from the postal service's file, compared and put in place.
class TestSettlementImport : public QObject
{
    Q_OBJECT

private slots:
    void mixedFilesInBothEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("windows1250");
        QTest::addColumn<QChar>("separator");
        const QStringList hungarian {"Irányítószám", "Település", "Megye"};
        const QStringList english {"Postcode", "Settlement", "County"};
        QTest::newRow("utf-8, semicolons, Hungarian")
            << mixedList(QLatin1Char(';'), hungarian).toUtf8() << false << QChar(';');
        QTest::newRow("utf-8 with its mark, commas, English")
            << QByteArray("\xEF\xBB\xBF") + mixedList(QLatin1Char(','), english).toUtf8() << false
            << QChar(',');
        QTest::newRow("windows-1250, semicolons, English")
            << cp1250::encode(mixedList(QLatin1Char(';'), english)) << true << QChar(';');
        QTest::newRow("windows-1250, commas, Hungarian short names")
            << cp1250::encode(mixedList(QLatin1Char(','), {"IRSZ", "Helység", "MEGYE"})) << true
            << QChar(',');
    }

    void mixedFilesInBothEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, windows1250);
        QFETCH(QChar, separator);
        QTemporaryDir dir;
        const auto reading = settlementimport::readFile(writeFile(dir, "lista.csv", bytes));
        QCOMPARE(reading.windows1250, windows1250);
        QCOMPARE(reading.separator, separator);
        QCOMPARE(reading.rows, expectedRows);
        QCOMPARE(refusedNumbers(reading), (QList<int> {4, 5, 7, 9, 10, 13}));
        QCOMPARE(reading.refused.at(0).reason, QStringLiteral("hibás irányítószám"));
        QCOMPARE(reading.refused.at(2).reason, QStringLiteral("hiányzik a település neve"));
        QCOMPARE(reading.refused.at(4).reason, QStringLiteral("ugyanaz, mint a(z) 3. sor"));
        QCOMPARE(reading.refused.at(5).reason, QStringLiteral("lezáratlan idézőjel"));
    }

    void columnsFoundByTheirNames()
    {
        // Another order, an extra column, a county missing: the names decide, not the places.
        const auto reading = settlementimport::readBytes(
            QByteArrayLiteral("\n Megye ;Megjegyz\xC3\xA9s;Telep\xC3\xBCl\xC3\xA9s;IRSZ\n"
                              "Pest;x;Vác;2600\n"
                              ";;Tura;2194\n"));
        QCOMPARE(reading.rows,
                 (QVector<Settlement> {{QStringLiteral("Vác"), "2600", QStringLiteral("Pest")},
                                       {QStringLiteral("Tura"), "2194", QString()}}));
        QVERIFY(reading.refused.isEmpty());

        // Too long for the table, or a letter the portal's files cannot carry.
        const auto refused = settlementimport::readBytes(
            (QStringLiteral("irsz;település;megye\n1111;") + QString(51, QLatin1Char('a')) +
             QStringLiteral(";Pest\n1112;Москва;Pest\n1113;Jó;") + QString(26, QLatin1Char('b')))
                .toUtf8());
        QVERIFY(refused.rows.isEmpty());
        QCOMPARE(refusedNumbers(refused), (QList<int> {2, 3, 4}));

        for (const QByteArray &bad : {QByteArrayLiteral("Név;Cím\nPécs;7630\n"),
                                      QByteArrayLiteral("7630;Pécs;Baranya\n"), QByteArray()}) {
            try {
                settlementimport::readBytes(bad);
                QFAIL("a file without a usable header was read");
            } catch (const StoreError &error) {
                QVERIFY(error.message().contains(QStringLiteral("nem nevezi meg")));
            }
        }
        QVERIFY_THROWS_EXCEPTION(StoreError, settlementimport::readFile("/nincs/ilyen.csv"));
    }

    void replacedInOneUnitOnlyWithRows()
    {
        TempDataDir dir;
        Database db(dir.path(), datadirectory::seed);
        const QVector<Settlement> shipped = storedSettlements(db);
        QVERIFY(shipped.size() > 50);
        Cursor tTelep(db, tables::telepules, true);
        tTelep.open();
        QCOMPARE(lookUpPostcode(tTelep, QStringLiteral("1117")).name, QString());

        // Nothing usable: the table stays exactly as shipped.
        const auto useless = settlementimport::readBytes("irsz;település\n12;x\n;Pécs\n");
        QVERIFY(useless.rows.isEmpty());
        QCOMPARE(useless.refused.size(), 2);
        QVERIFY(!settlementimport::replace(db, useless.rows));
        QCOMPARE(storedSettlements(db), shipped);

        // A known list to compare with: one row the same, one under another county, one gone.
        QVERIFY(settlementimport::replace(
            db,
            {{QStringLiteral("Pécs"), "7630", QStringLiteral("Baranya megye")},
             {QStringLiteral("Zalaegerszeg"), "8900", QStringLiteral("Zala")},
             {QStringLiteral("Sopron"), "9400", QStringLiteral("Győr-Moson-Sopron")}}));
        const auto reading = settlementimport::readBytes(
            mixedList(QLatin1Char(';'), {"Irányítószám", "Település", "Megye"}).toUtf8());
        const auto comparison = settlementimport::compare(db, reading);
        QCOMPARE(comparison.rows, 5);
        QCOMPARE(comparison.added, 3);
        QCOMPARE(comparison.changed, 1);
        QCOMPARE(comparison.removed, 1);

        const QString summary = settlementimport::summaryText(reading, comparison);
        QVERIFY(summary.contains(QStringLiteral("5 használható sort")));
        QVERIFY(summary.contains(QStringLiteral("4. sor: hibás irányítószám")));
        QVERIFY(summary.contains(QStringLiteral("Hibás, kihagyott sor: 6")));

        QVERIFY(settlementimport::replace(db, reading.rows));
        QCOMPARE(storedSettlements(db), expectedRows);
        // The cursor the look-up keeps open sees the new table.
        const SettlementOfPostcode found = lookUpPostcode(tTelep, QStringLiteral("1117"));
        QCOMPARE(found.name, QStringLiteral("Budapest XI. kerület"));
        QCOMPARE(found.county, QStringLiteral("Budapest"));
        const auto again = settlementimport::compare(db, reading);
        QCOMPARE(again.added + again.changed + again.removed, 0);
    }

    void aFailedReplacementKeepsTheOldList()
    {
        TempDataDir dir;
        Database db(dir.path(), datadirectory::seed);
        const QVector<Settlement> shipped = storedSettlements(db);
        // The replacement inside a larger unit that fails afterwards: nothing of it stays.
        try {
            Database::Transaction outer(db);
            settlementimport::replace(db, expectedRows);
            throw StoreError(QStringLiteral("megszakítva"));
        } catch (const StoreError &) { }
        QCOMPARE(storedSettlements(db), shipped);
    }
};

QTEST_GUILESS_MAIN(TestSettlementImport)
#include "test_settlementimport.moc"
