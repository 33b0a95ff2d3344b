#include "print/expose.h"

#include "print/report.h"
#include "print/sheetkit.h"
#include "register/jpegcodec.h"
#include "store/cursorstate.h"
#include "store/filter.h"
#include "store/photostore.h"
#include "store/registerstate.h"
#include "store/textformat.h"

#include <QFile>
#include <memory>

namespace {

constexpr double coverHeight = 115; // millimetres at most
constexpr double thumbHeight = 55;
constexpr double gap = 3;

QImage photo(Database &db, const QString &name)
{
    if (name.isEmpty())
        return {};
    QFile file(photostore::localFile(db, name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    try {
        return jpeg::toQImage(jpeg::decode(file.readAll(), name));
    } catch (...) {
        return {}; // an unreadable photo leaves its place empty, the offer still goes
    }
}

// Pictures side by side in one band, each scaled to fit its share with its proportions kept.
Band pictures(Report &report, const QList<QImage> &images, int columns, double maxHeight)
{
    const double space = report.mm(gap);
    const double cellWidth = (report.width() - space * (columns - 1)) / columns;
    double height = 0;
    for (const QImage &image : images)
        height = std::max(
            height, std::min(report.mm(maxHeight), cellWidth * image.height() / image.width()));
    return {height, [images, columns, cellWidth, space](QPainter &painter, const QRectF &rect) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                for (int i = 0; i < images.size(); ++i) {
                    const QImage &image = images[i];
                    QSizeF size(image.size());
                    size.scale(cellWidth, rect.height(), Qt::KeepAspectRatio);
                    const double left = rect.left() + i * (cellWidth + space);
                    const double x = columns == 1 ? rect.left() + (rect.width() - size.width()) / 2
                                                  : left + (cellWidth - size.width()) / 2;
                    painter.drawImage(QRectF(QPointF(x, rect.top()), size), image);
                }
            }};
}

void photoSection(Report &report, Database &db, const RowValues &p)
{
    QList<QImage> found;
    for (const char *slot : {"Kep1", "Kep2", "Kep3", "Kep4"}) {
        const QImage image = photo(db, p.text(QLatin1String(slot)));
        if (!image.isNull())
            found << image;
    }
    if (found.isEmpty())
        return;
    report.add(pictures(report, {found.first()}, 1, coverHeight));
    if (found.size() > 1) {
        report.addSpace(gap);
        report.add(pictures(report, found.mid(1), 3, thumbHeight));
    }
    report.addSpace(4);
}

QString address(const RowValues &p, bool full)
{
    if (full)
        return p.text(QStringLiteral("CimTeljes"));
    return QStringList {p.text(QStringLiteral("CimIrsz")), p.text(QStringLiteral("CimVaros"))}
        .join(QLatin1Char(' '))
        .trimmed();
}

void figures(Report &report, const RowValues &p, const ExposeOptions &options)
{
    using sheet::cell;
    report.add(sheet::row(
        report,
        {cell(QStringLiteral("Ár:"), textformat::moneyText(p.number(QStringLiteral("Ar"))), 30,
              PrintCanvas::font(14, true))}));
    const QString where = address(p, options.fullAddress);
    if (!where.isEmpty())
        report.add(sheet::row(report, {cell(QStringLiteral("Cím:"), where, 30)}));
    QList<sheet::Cell> cells;
    auto add = [&](const QString &label, const char *field, const QString &unit) {
        const double value = p.number(QLatin1String(field));
        if (value > 0)
            cells << sheet::withUnit(label, sheet::number(value), unit, 30);
    };
    add(QStringLiteral("Épület területe:"), "EpuletTerulet", QStringLiteral("m²"));
    add(QStringLiteral("Telek területe:"), "TelekTerulet",
        p.text(QStringLiteral("TelekTeruletMertek")));
    add(QStringLiteral("Szobák száma:"), "Szoba", QStringLiteral("darab"));
    add(QStringLiteral("Építés éve:"), "EpitesEve", {});
    add(QStringLiteral("Felújítás éve:"), "FelujitasEve", {});
    for (qsizetype at = 0; at < cells.size(); at += 2)
        report.add(sheet::row(report, cells.mid(at, 2), 2));
    report.addSpace(3);
}

void textSection(Report &report, const QString &title, const QString &text)
{
    const QString shown = textformat::memoToEdit(text).trimmed();
    if (shown.isEmpty())
        return;
    const Band heading = sheet::heading(report, title, 11);
    auto body = std::make_shared<TextBlock>(report.device(), report.width(),
                                            QList<Span> {{shown, sheet::labelFont()}});
    // A heading never stays behind at the foot of a page: with a text of a few lines it goes
    // as one band with it; a longer text follows it and continues on the next page.
    if (body->lineCount() <= 6) {
        report.add({heading.height + body->height(),
                    [heading, body](QPainter &painter, const QRectF &rect) {
                        heading.paint(painter,
                                      QRectF(rect.topLeft(), QSizeF(rect.width(), heading.height)));
                        body->paint(painter, rect.topLeft() + QPointF(0, heading.height));
                    }});
    } else {
        report.add(heading);
        report.addText(*body);
    }
    report.addSpace(3);
}

// The detailed description as sentences of what is ticked or counted, with no empty line.
void detailedSection(Report &report, const RowValues &d)
{
    QList<QPair<QString, QString>> lines;
    auto text = [&](const QString &label, const QString &value) {
        const QString shown =
            QString(value).replace(QLatin1Char('\n'), QStringLiteral(", ")).trimmed();
        if (!shown.isEmpty() && shown != QLatin1String(","))
            lines << qMakePair(label, shown);
    };
    auto field = [&](const QString &label, const char *name) {
        text(label, d.text(QLatin1String(name)));
    };
    field(QStringLiteral("Ingatlan alakja:"), "AlakText");
    field(QStringLiteral("Övezet:"), "OvezetText");
    field(QStringLiteral("Ingatlan állaga:"), "AllagText");
    field(QStringLiteral("Udvar:"), "UdvarText");
    field(QStringLiteral("Telek állaga:"), "TelekAllagText");
    field(QStringLiteral("Falak anyaga:"), "FalakAnyagaText");
    field(QStringLiteral("Fekvés:"), "FekvesText");
    field(QStringLiteral("Parkolás:"), "ParkolasText");
    field(QStringLiteral("Komfort:"), "KomfortText");
    text(QStringLiteral("Tető:"),
         QStringList {d.text(QStringLiteral("TetoText")), d.text(QStringLiteral("TetoEgyeb"))}.join(
             QLatin1Char(' ')));
    field(QStringLiteral("Fűtés típusa:"), "FutesTipusText");
    field(QStringLiteral("Fűtés módja:"), "FutesModjaText");
    field(QStringLiteral("Fűtőanyag:"), "FutoAnyagText");
    field(QStringLiteral("Közművek:"), "KozmuvekText");
    text(QStringLiteral("Felszereltség:"),
         QStringList {d.text(QStringLiteral("FelszereltsegText")),
                      d.text(QStringLiteral("FelszereltsegEgyeb"))}
             .join(QLatin1Char(' ')));
    text(QStringLiteral("Burkolat:"),
         QStringList {d.text(QStringLiteral("BurkolatText")),
                      d.text(QStringLiteral("BurkolatEgyeb"))}
             .join(QLatin1Char(' ')));
    QStringList rooms;
    for (const auto &[label, name] : std::initializer_list<std::pair<const char *, const char *>> {
             {"szoba", "Szoba"},
             {"félszoba", "Felszoba"},
             {"nappali", "Nappali"},
             {"hall", "Hall"},
             {"étkező", "Etkezo"},
             {"konyha", "Konyha"},
             {"fürdőszoba", "Furdoszoba"},
             {"WC", "Wc"},
             {"terasz", "Terasz"},
             {"kamra", "Kamra"},
             {"tároló", "Tarolo"},
             {"pince", "Pince"},
             {"melléképület", "Mellekepulet"},
             {"garázs", "Garazs"}}) {
        const double count = d.number(QLatin1String(name));
        if (count > 0)
            rooms << sheet::number(count) + QLatin1Char(' ') + QString::fromUtf8(label);
    }
    text(QStringLiteral("Helyiségek:"), rooms.join(QStringLiteral(", ")));
    if (lines.isEmpty())
        return;
    report.add(sheet::heading(report, QStringLiteral("Részletes adatok"), 11));
    for (const auto &[label, value] : std::as_const(lines))
        report.add(sheet::row(report, {sheet::cell(label, value, 35, sheet::labelFont())}));
    report.addSpace(3);
}

} // namespace

TfExpose::TfExpose(RegisterState &cursors)
    : m_c(cursors)
{ }

void TfExpose::paint(PrintCanvas &canvas, const ExposeOptions &options)
{
    const RowValues p = RowValues::current(m_c.tEgyszeru);
    const CompanyHeader company = CompanyHeader::read(m_c.tDefaults);
    Report report(
        canvas, company,
        {p.text(QStringLiteral("TipusText")), p.text(QStringLiteral("Azonosito")), {}, {}});
    report.begin();
    photoSection(report, m_c.db, p);
    figures(report, p, options);
    textSection(report, QStringLiteral("Leírás"), p.text(QStringLiteral("LeirasMagyar")));
    textSection(report, QStringLiteral("Description"), p.text(QStringLiteral("LeirasAngol")));
    textSection(report, QStringLiteral("Beschreibung"), p.text(QStringLiteral("LeirasNemet")));
    textSection(report, QStringLiteral("Röviden"), p.text(QStringLiteral("LeirasApro")));
    if (p.boolean(QStringLiteral("Reszletes"))) {
        CursorState keep(m_c.tReszletes);
        m_c.tReszletes.open();
        m_c.tReszletes.setFilterText(filters::ofProperty(p.number(QStringLiteral("Id"))));
        m_c.tReszletes.setFiltered(true);
        m_c.tReszletes.first();
        if (!m_c.tReszletes.isEmpty())
            detailedSection(report, RowValues::current(m_c.tReszletes));
    }
    m_c.tDefaults.open();
    m_c.tDefaults.first();
    textSection(report, QStringLiteral("Feltételek"),
                m_c.tDefaults.text(QStringLiteral("Elvitel")));
    report.finish();
}
