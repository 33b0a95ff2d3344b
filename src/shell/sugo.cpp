#include "shell/sugo.h"

#include "widgets/dialogframe.h"

#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TfSugo::TfSugo(QWidget *parent)
    : QDialog(parent)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("fSugo"));
    setWindowTitle(QStringLiteral("Pelmora - Súgó"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makeHeading(QStringLiteral("Súgó")));

    m_browser->setObjectName(QStringLiteral("sSugo"));
    m_browser->setMinimumSize(560, 480);
    m_browser->setOpenExternalLinks(false);
    m_browser->setSource(QUrl(QStringLiteral("qrc:/help/sugo.html")));
    layout->addWidget(m_browser);

    addCloseButton(this, layout);
    fixAndCentre(this);
}
