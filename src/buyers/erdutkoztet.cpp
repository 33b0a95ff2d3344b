#include "buyers/erdutkoztet.h"

#include "store/registerstate.h"
#include "store/textformat.h"
#include "widgets/cursormodel.h"
#include "widgets/dialogframe.h"
#include "widgets/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TfErdUtkoztet::TfErdUtkoztet(RegisterState &cursors, QWidget *parent)
    : QDialog(parent)
    , m_cursors(cursors)
{
    setObjectName(QStringLiteral("fErdUtkoztet"));
    setWindowTitle(QStringLiteral("Pelmora - Érdeklődés találatok"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makeHeading(QStringLiteral("Találatok")));

    uTalalatok = new QTableView;
    uTalalatok->setObjectName(QStringLiteral("uTalalatok"));
    uTalalatok->setSelectionBehavior(QAbstractItemView::SelectRows);
    uTalalatok->setSelectionMode(QAbstractItemView::SingleSelection);
    uTalalatok->setEditTriggers(QAbstractItemView::NoEditTriggers);
    uTalalatok->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    uTalalatok->verticalHeader()->setVisible(false);
    uTalalatok->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(uTalalatok, 1);

    connect(uTalalatok, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { browseHit(index.row()); });

    auto *nyomtat = new QPushButton(QStringLiteral("Nyomtatás..."));
    nyomtat->setObjectName(QStringLiteral("BitBtn2"));
    nyomtat->setAutoDefault(false);
    connect(nyomtat, &QPushButton::clicked, this, &TfErdUtkoztet::printHits);
    auto *bezar = new QPushButton(QStringLiteral("Bezár"));
    bezar->setObjectName(QStringLiteral("BitBtn1"));
    bezar->setAutoDefault(false);
    connect(bezar, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(nyomtat);
    buttons->addStretch();
    buttons->addWidget(bezar);
    layout->addLayout(buttons);
    resize(640, 420);
}

namespace {

QString requestText(const matching::Criteria &request)
{
    QStringList parts;
    if (!request.tipusText.isEmpty())
        parts << request.tipusText;
    if (!request.telepules.isEmpty())
        parts << request.telepules;
    parts << textformat::moneyText(request.artol) + QStringLiteral(" - ") +
            textformat::moneyText(request.arig);
    return parts.join(QStringLiteral(", "));
}

} // namespace

void TfErdUtkoztet::showHits(const matching::Criteria &request, const QString &buyer)
{
    m_buyer = buyer;
    m_request = requestText(request);
    Cursor &properties = m_cursors.tEgyszeru;
    properties.setFilterText(matching::matchExpression(request));
    properties.setFiltered(true);
    // The rows are read from the filtered register as they scroll into view, so a request that
    // half the register fits opens as quickly as one with a single hit.
    m_hits = new CursorModel(&properties,
                             {{QStringLiteral("Azonosito"), QStringLiteral("Azonosító")},
                              {QStringLiteral("CimTeljes"), QStringLiteral("Cím")},
                              {QStringLiteral("TipusText"), QStringLiteral("Típus")},
                              {QStringLiteral("CimVaros"), QStringLiteral("Település")},
                              {QStringLiteral("ArText"), QStringLiteral("Ár"), Qt::AlignRight}},
                             this);
    uTalalatok->setModel(m_hits);
    uTalalatok->setColumnWidth(0, 120);
    uTalalatok->setColumnWidth(1, 260);
    uTalalatok->setColumnWidth(2, 110);
    uTalalatok->setColumnWidth(3, 130);
    if (m_hits->rowCount() > 0)
        uTalalatok->selectRow(0);
    exec();
}

void TfErdUtkoztet::browseHit(int row)
{
    if (!m_actions.browse || row < 0 || row >= m_hits->rowCount())
        return;
    m_cursors.tEgyszeru.moveTo(row);
    m_actions.browse(this);
    // The browse window steps the same cursor: the list shows where it was left.
    const int at = m_cursors.tEgyszeru.position();
    if (at >= 0)
        uTalalatok->selectRow(at);
}

void TfErdUtkoztet::printHits()
{
    if (m_cursors.tEgyszeru.isEmpty()) {
        showMessage(QStringLiteral("Nincs a kérésnek megfelelő ingatlan, amit nyomtatni lehetne!"));
        return;
    }
    if (m_actions.print)
        m_actions.print(m_buyer, m_request, this);
}

void TfErdUtkoztet::done(int result)
{
    // A closed list no longer follows the shared register cursor.
    uTalalatok->setModel(nullptr);
    delete m_hits;
    m_hits = nullptr;
    QDialog::done(result);
}
