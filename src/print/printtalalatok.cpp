#include "print/printtalalatok.h"

#include "print/report.h"
#include "print/sheetkit.h"
#include "store/registerstate.h"

void paintHits(PrintCanvas &canvas, RegisterState &cursors, const HitsHeading &heading)
{
    Report report(canvas, CompanyHeader::read(cursors.tDefaults),
                  {QStringLiteral("Érdeklődés találatok"), heading.buyer, heading.request, {}});
    report.setPageNumberFooter(true);
    report.begin();

    const QFont strong = PrintCanvas::font(10, true, true);
    const QFont plain = PrintCanvas::font(10);
    const Cursor &view = cursors.tEgyszeru;
    int number = 0;
    // One pass over the view: reading it by position would fetch it a chunk at a time.
    view.scan({}, [&](const Record &record) {
        const RowValues p {view, record};
        ++number;
        report.add(sheet::numberedEntry(
            report, number,
            {
                {{p.text(QStringLiteral("Azonosito")), strong},
                 {QStringLiteral("  ") + p.text(QStringLiteral("CimTeljes")), plain}},
                {{p.text(QStringLiteral("TipusText")) + QStringLiteral(", ") +
                      p.text(QStringLiteral("CimVaros")) + QStringLiteral(", "),
                  plain},
                 {p.text(QStringLiteral("ArText")), strong}},
            }));
    });
    if (number == 0)
        report.add(sheet::textLine(
            report, {{QStringLiteral("Nincs a kérésnek megfelelő ingatlan."), plain}}));
    report.finish();
}
