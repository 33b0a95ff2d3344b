#include "register/kepmegtekintes.h"

#include "register/jpegcodec.h"
#include "register/photoshrink.h"
#include "store/storeerror.h"
#include "widgets/dialogframe.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfKepmegtekint::TfKepmegtekint(QWidget *parent)
    : QDialog(parent)
    , m_view(new QLabel(this))
{
    setObjectName(QStringLiteral("fKepmegtekint"));
    setWindowTitle(QStringLiteral("Pelmora - Kép megtekintése"));
    auto *layout = new QVBoxLayout(this);

    m_view->setObjectName(QStringLiteral("kKep"));
    m_view->setFrameShape(QFrame::Box);
    m_view->setAlignment(Qt::AlignCenter);
    const int frame = 2 * m_view->frameWidth();
    m_view->setFixedSize(storedPhotoSide + frame, storedPhotoSide + frame);
    layout->addWidget(m_view, 0, Qt::AlignHCenter);

    addCloseButton(this, layout);
    fixAndCentre(this);
}

void TfKepmegtekint::loadPicture(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("A(z) \"%1\" kép nem található vagy nem olvasható.")
                             .arg(QDir::toNativeSeparators(path)));
    // A picked camera picture is far larger than the window: the user wants to see what is on
    // it, so it is shrunk whole, as the stored copy will be; a smaller one keeps its size.
    m_view->setPixmap(QPixmap::fromImage(jpeg::toQImage(
        shrunkPicture(file.readAll(), QDir::toNativeSeparators(path), storedPhotoSide))));
}
