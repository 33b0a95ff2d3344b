#include "bench/benchcase.h"
#include "print/expose.h"
#include "print/printcanvas.h"
#include "store/photostore.h"
#include "store/registerstate.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

// Offers as PDF: one exposé with four photos, and `n` of them into one document, each through
// the report layer as the program writes them; the text read back holds every identifier.
namespace {

QByteArray photoBytes(int seed)
{
    QImage image(300, 225, QImage::Format_RGB888);
    QPainter painter(&image);
    painter.fillRect(image.rect(), QColor::fromHsv((seed * 47) % 360, 160, 220));
    for (int i = 0; i < 12; ++i)
        painter.fillRect(QRect((i * 37 + seed) % 280, (i * 23) % 200, 30, 20),
                         QColor::fromHsv((seed + i * 31) % 360, 200, 120));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

void storePhoto(Database &db, const QString &name, const QByteArray &bytes)
{
    if (db.isServer()) {
        photostore::put(db, name, bytes);
        return;
    }
    QDir().mkpath(photostore::folder(db));
    QFile file(photostore::folder(db) + name);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QString pdfText(const QString &file)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    process.waitForFinished(600000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Paints the exposés of the first `count` properties into one PDF.
void write(RegisterState &cursors, const QString &file, int count)
{
    QPdfWriter pdf(file);
    PrintCanvas::prepare(&pdf);
    PrintCanvas canvas(&pdf);
    TfExpose expose(cursors);
    cursors.tEgyszeru.first();
    for (int i = 0; i < count && !cursors.tEgyszeru.atEnd(); ++i) {
        expose.paint(canvas, {});
        cursors.tEgyszeru.next();
    }
    canvas.finish();
}

const BenchRegistrar registrar(QStringLiteral("expose"), 50, 3, [](BenchRun &run) {
    BenchDatabase db(run, QStringLiteral("data"));
    RegisterState cursors(db);
    cursors.tEgyszeru.open();
    {
        Database::Transaction unit(db);
        for (int i = 1; i <= run.n; ++i) {
            cursors.tEgyszeru.append();
            cursors.tEgyszeru.setValue(QStringLiteral("Azonosito"),
                                       QStringLiteral("EX-%1").arg(i, 4, 10, QLatin1Char('0')));
            cursors.tEgyszeru.setValue(QStringLiteral("TipusText"), QStringLiteral("Családi ház"));
            cursors.tEgyszeru.setValue(QStringLiteral("Ar"), 10000000.0 + i * 100000);
            cursors.tEgyszeru.setValue(QStringLiteral("CimVaros"), QStringLiteral("Győr"));
            cursors.tEgyszeru.setValue(
                QStringLiteral("LeirasMagyar"),
                QStringLiteral("Napfényes, felújított ház csendes utcában, nagy kerttel. ")
                    .repeated(6));
            for (int slot = 1; slot <= 4; ++slot) {
                const QString name = QStringLiteral("%1-%2.jpg").arg(i).arg(slot);
                cursors.tEgyszeru.setValue(QStringLiteral("Kep%1").arg(slot), name);
                storePhoto(db, name, photoBytes(i * 4 + slot));
            }
            cursors.tEgyszeru.post();
        }
        unit.commit();
    }
    run.measureGrowth();
    double oneMillis = 0;
    for (int i = 0; i < run.runs; ++i) {
        const QString one = run.workDir + QStringLiteral("/egy-%1.pdf").arg(i);
        const QString all = run.workDir + QStringLiteral("/mind-%1.pdf").arg(i);
        run.time([&] {
            QElapsedTimer timer;
            timer.start();
            write(cursors, one, 1);
            oneMillis += double(timer.elapsed()) / run.runs;
            write(cursors, all, run.n);
        });
        if (i == 0) {
            const QString text = pdfText(all);
            for (const int id : {1, run.n / 2, run.n}) {
                if (!text.contains(QStringLiteral("EX-%1").arg(id, 4, 10, QLatin1Char('0'))))
                    run.fail(QStringLiteral("EX-%1 is not in the document").arg(id));
            }
            if (!pdfText(one).contains(QStringLiteral("EX-0001")))
                run.fail(QStringLiteral("the single exposé lacks its identifier"));
        }
        QFile::remove(one);
        QFile::remove(all);
    }
    run.setSize(QStringLiteral("%1 exposés of 4 photos each in one PDF; one alone %2 ms (mean)")
                    .arg(run.n)
                    .arg(oneMillis, 0, 'f', 1));
});

} // namespace
