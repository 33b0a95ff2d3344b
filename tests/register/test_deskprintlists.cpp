#include "register/archiving.h"
#include "register/printlist.h"
#include "store/bulkwrite.h"
#include "store/cursor.h"
#include "store/database.h"
#include "store/datadirectory.h"
#include "store/filter.h"
#include "store/registerstate.h"
#include "store/selection.h"
#include "store/storeerror.h"
#include "store/tables.h"
#include "tests/support/tempdatadir.h"
#include "tests/support/testserver.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// On the office server every desk keeps a print list of its own: what one agent gathers for
// printing is neither seen nor emptied by another, and marking a property is no save of it.
class TestDeskPrintLists : public QObject
{
    Q_OBJECT

    static int add(Cursor &c, const QString &azonosito)
    {
        c.append();
        c.setValue(QStringLiteral("Azonosito"), azonosito);
        c.setValue(QStringLiteral("Ar"), 1000);
        c.post();
        return c.integer(QStringLiteral("Id"));
    }
    // What another desk committed is read again, as its notice would have it read.
    static void go(Cursor &c, int id)
    {
        c.setFiltered(false);
        c.reread();
        QVERIFY(c.locate(filters::withId(id)));
    }
    // The identifiers on the cursor's print list, as the print dialog and the reports see it.
    static QStringList listed(Cursor &c)
    {
        c.setFilterText(filters::printListed());
        c.setFiltered(true);
        QStringList out;
        c.scan({QStringLiteral("Azonosito"), QStringLiteral("Print")}, [&](const Record &r) {
            out << r.value(QStringLiteral("Azonosito")).toString() + QLatin1Char('=') +
                    c.valueOf(r, QStringLiteral("PrintText")).toString();
        });
        QStringList stepped;
        for (c.first(); !c.atEnd(); c.next())
            stepped << c.text(QStringLiteral("Azonosito"));
        c.setFiltered(false);
        out << QStringLiteral("lépve: ") + stepped.join(QLatin1Char(','));
        return out;
    }

private slots:
    void initTestCase() { QVERIFY2(testserver::active(), "runs on the office server only"); }

    void eachDeskHasItsOwnList()
    {
        TempDataDir data;
        auto a = std::make_unique<Database>(data.path(), datadirectory::seed);
        // A desk's folder name with an apostrophe: the desk's name goes into statements.
        QTemporaryDir otherDir(QDir::tempPath() + QStringLiteral("/asztal'b-XXXXXX"));
        QVERIFY(otherDir.isValid());
        Database b(otherDir.path());
        auto ca = std::make_unique<Cursor>(*a, tables::egyszeru, true);
        Cursor cb(b, tables::egyszeru, true);
        ca->open();
        cb.open();
        const int p1 = add(*ca, QStringLiteral("P-1"));
        const int p2 = add(*ca, QStringLiteral("P-2"));
        const int p3 = add(*ca, QStringLiteral("P-3"));

        go(*ca, p1);
        putOnPrintList(*ca);
        go(*ca, p2);
        putOnPrintList(*ca);
        putOnPrintList(*ca); // twice: still once on the list
        go(cb, p3);
        putOnPrintList(cb);
        QCOMPARE(listed(*ca), (QStringList {"P-1=Igen", "P-2=Igen", "lépve: P-1,P-2"}));
        QCOMPARE(listed(cb), (QStringList {"P-3=Igen", "lépve: P-3"}));
        go(cb, p1);
        QCOMPARE(cb.text(QStringLiteral("PrintText")), QString());
        QVERIFY(!cb.boolean(QStringLiteral("Print")));

        // Marking is no save: the other desk's form open on the property since before saves.
        go(cb, p2);
        const qint64 readByB = cb.rowVersion();
        go(*ca, p2);
        ca->edit();
        ca->setValue(QStringLiteral("Print"), false);
        ca->post();
        ca->setValue(QStringLiteral("Print"), true);
        ca->post();
        go(cb, p2);
        cb.edit(readByB);
        cb.setValue(QStringLiteral("Ar"), 2000);
        cb.post();
        go(*ca, p2);
        QCOMPARE(ca->number(QStringLiteral("Ar")), 2000.0);
        QVERIFY(ca->boolean(QStringLiteral("Print")));

        // A save of the record itself still keeps this desk's mark as the form has it.
        ca->edit(ca->rowVersion());
        ca->setValue(QStringLiteral("Ar"), 3000);
        ca->setValue(QStringLiteral("Print"), false);
        ca->post();
        QCOMPARE(listed(*ca), (QStringList {"P-1=Igen", "lépve: P-1"}));
        go(*ca, p2);
        putOnPrintList(*ca);

        // Emptying a desk's list leaves the other's.
        NyomtatasiListaTorles(cb);
        QCOMPARE(listed(cb), (QStringList {"lépve: "}));
        QCOMPARE(listed(*ca), (QStringList {"P-1=Igen", "P-2=Igen", "lépve: P-1,P-2"}));
        go(cb, p3);
        putOnPrintList(cb);
        NyomtatasiListaTorles(*ca);
        QCOMPARE(listed(*ca), (QStringList {"lépve: "}));
        QCOMPARE(listed(cb), (QStringList {"P-3=Igen", "lépve: P-3"}));

        // The list is the desk's across starts.
        go(*ca, p1);
        putOnPrintList(*ca);
        ca.reset();
        a.reset();
        a = std::make_unique<Database>(data.path());
        ca = std::make_unique<Cursor>(*a, tables::egyszeru, true);
        ca->open();
        QCOMPARE(listed(*ca), (QStringList {"P-1=Igen", "lépve: P-1"}));

        // A property that leaves the register leaves every list; marking one that left
        // meanwhile is refused as a save of it would be.
        go(*ca, p3);
        go(cb, p1);
        RegisterState state(b);
        state.tEgyszeru.open();
        go(state.tEgyszeru, p3);
        archiveProperty(state, QStringLiteral("Eladva"));
        QCOMPARE(listed(cb), (QStringList {"lépve: "}));
        go(*ca, p1);
        QVERIFY(ca->locate(QStringLiteral("Azonosito = 'P-2'")));
        state.tEgyszeru.setFiltered(false);
        go(state.tEgyszeru, p2);
        deletePropertyOutright(state);
        QVERIFY_THROWS_EXCEPTION(ConflictError, putOnPrintList(*ca));
        QSqlQuery left =
            a->query(QStringLiteral("SELECT string_agg(\"Azonosito\", ',') FROM egyszeru"));
        QVERIFY(left.next());
        QCOMPARE(left.value(0).toString(), QStringLiteral("P-1")); // no blank record in its place
        QCOMPARE(listed(*ca), (QStringList {"P-1=Igen", "lépve: P-1"}));
        QSqlQuery stale = a->query(QStringLiteral(
            "SELECT COUNT(*) FROM pelmora_jelolesek WHERE \"Sor\" NOT IN (SELECT rowid FROM "
            "egyszeru)"));
        QVERIFY(stale.next());
        QCOMPARE(stale.value(0).toInt(), 0);

        // Whole-set writes of the mark are this desk's too.
        Selection all(b, tables::def(tables::egyszeru));
        QCOMPARE(bulkwrite::setField(b, all, QStringLiteral("Print"), true), 1);
        QCOMPARE(listed(cb), (QStringList {"P-1=Igen", "lépve: P-1"}));
        QCOMPARE(listed(*ca), (QStringList {"P-1=Igen", "lépve: P-1"}));
        QCOMPARE(bulkwrite::setField(b, all, QStringLiteral("Print"), false), 1);
        QCOMPARE(listed(*ca), (QStringList {"P-1=Igen", "lépve: P-1"}));
    }
};

QTEST_GUILESS_MAIN(TestDeskPrintLists)
#include "test_deskprintlists.moc"
