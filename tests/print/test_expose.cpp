#include "print/expose.h"
#include "store/database.h"
#include "store/datadirectory.h"
#include "store/photostore.h"
#include "tests/print/printfixture.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QtTest>

// The exposé, printed to PDF and read back as text and as pixels.
class TestExpose : public QObject
{
    Q_OBJECT

    // A photo of one colour stored as the register stores photos (file or server).
    static void storePhoto(PrintFixture &f, const QString &name, QColor colour, QSize size)
    {
        QImage image(size, QImage::Format_RGB888);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "JPG", 95));
        if (f.db.isServer()) {
            Database::Transaction unit(f.db);
            photostore::put(f.db, name, bytes);
            unit.commit();
            return;
        }
        QDir().mkpath(photostore::folder(f.db));
        QFile file(photostore::folder(f.db) + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static int property(PrintFixture &f)
    {
        return f.addProperty({{"Azonosito", "GY-77"},
                              {"TipusText", "Családi ház"},
                              {"Ar", 49900000},
                              {"EpuletTerulet", 140},
                              {"TelekTerulet", 720},
                              {"TelekTeruletMertek", "négyszögöl"},
                              {"Szoba", 4},
                              {"EpitesEve", 1978},
                              {"CimIrsz", "9021"},
                              {"CimVaros", "Győr"},
                              {"CimUtca", "Rejtett utca"},
                              {"CimHazszam", "7"},
                              {"LeirasMagyar", "Csendes, napfényes ház a belváros közelében."},
                              {"LeirasAngol", "Quiet sunny house."},
                              {"Reszletes", true},
                              {"Kep1", "1-1.jpg"},
                              {"Kep2", "1-2.jpg"}});
    }

    // The share of the page's pixels that are strongly red.
    static double redShare(const QString &pdf)
    {
        QProcess render;
        const QString stem = pdf + QStringLiteral("-page");
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"),
                      QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                      QStringLiteral("-png"), pdf, stem});
        if (!render.waitForFinished(60000) || render.exitCode() != 0)
            return -1;
        const QStringList pages =
            QFileInfo(pdf).dir().entryList({QFileInfo(stem).fileName() + QStringLiteral("*.png")});
        const QImage page(QFileInfo(pdf).dir().filePath(pages.value(0)));
        if (page.isNull())
            return -1;
        qint64 red = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    ++red;
            }
        }
        return double(red) / (qint64(page.width()) * page.height());
    }

private slots:
    void offerReadsWhole()
    {
        PrintFixture f;
        f.setSettings({{"Name", "Ősi Ügynökség Kft."},
                       {"Telefon", "96/123-456"},
                       {"Elvitel", "Az ajánlat nem minősül szerződésnek."}});
        const int id = property(f);
        f.addDetails(id,
                     {{"AlakText", "szabályos"},
                      {"FutesTipusText", "gázkazán"},
                      {"OvezetText", ""},
                      {"Furdoszoba", 2}});
        storePhoto(f, QStringLiteral("1-1.jpg"), Qt::red, {300, 200});
        storePhoto(f, QStringLiteral("1-2.jpg"), Qt::blue, {200, 300});
        f.cursors.tEgyszeru.first();

        TfExpose expose(f.cursors);
        const QString text = f.render([&](PrintCanvas &c) { expose.paint(c, {}); });
        QVERIFY(text.contains(QStringLiteral("Ősi Ügynökség Kft.")));
        QVERIFY2(inOrder(text,
                         {"Családi ház", "GY-77", printedMoney(49900000), "9021 Győr", "140",
                          "1978", "Csendes, napfényes ház", "Quiet sunny house.",
                          "Részletes adatok", "szabályos", "gázkazán", "2 fürdőszoba", "Feltételek",
                          "Az ajánlat nem minősül szerződésnek."}),
                 qPrintable(text));
        QCOMPARE(printedMoney(49900000), QStringLiteral("49 900 000 Ft"));
        // A stranger gets the settlement only; headings of what is empty never print.
        QVERIFY(!text.contains(QStringLiteral("Rejtett")));
        QVERIFY(!text.contains(QStringLiteral("Övezet")));
        QVERIFY(!text.contains(QStringLiteral("Beschreibung")));
        QVERIFY(!text.contains(QStringLiteral("1 978")));
        // The cover photo is drawn large on the first page.
        const double share = redShare(f.dir.filePath(QStringLiteral("render-1.pdf")));
        QVERIFY2(share > 0.15, qPrintable(QString::number(share)));

        const QString full = f.render([&](PrintCanvas &c) { expose.paint(c, {true}); });
        QVERIFY(full.contains(QStringLiteral("Rejtett utca")));

        // With no photo and no detailed record: no empty place, no empty heading.
        f.addProperty({{"Azonosito", "GY-78"}, {"TipusText", "Lakás"}, {"Ar", 100}});
        f.cursors.tEgyszeru.last();
        const QString bare = f.render([&](PrintCanvas &c) { expose.paint(c, {}); });
        QVERIFY(bare.contains(QStringLiteral("GY-78")));
        QVERIFY(!bare.contains(QStringLiteral("Részletes adatok")));
        QVERIFY(!bare.contains(QStringLiteral("Leírás")));
        QVERIFY(redShare(f.dir.filePath(QStringLiteral("render-3.pdf"))) < 0.01);
    }
};

QTEST_MAIN(TestExpose)
#include "test_expose.moc"
