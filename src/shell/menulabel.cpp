#include "shell/menulabel.h"

#include <QKeyEvent>
#include <QMouseEvent>

MenuLabel::MenuLabel(const QString &objectName, const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMargin(4);
    setFocusPolicy(Qt::StrongFocus);
    setStyleSheet(
        QStringLiteral("QLabel { font-weight: bold; background: #eef2f7; border: 1px solid #b8c4d4;"
                       " border-radius: 3px; color: #1d2b45; }"
                       "QLabel:hover { background: #dbe6f5; }"
                       "QLabel:focus { border: 2px solid #1d2b45; }"));
}

void MenuLabel::activate()
{
    setFocus(Qt::OtherFocusReason);
    emit clicked();
}

void MenuLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        activate();
    QLabel::mouseReleaseEvent(event);
}

void MenuLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!event->isAutoRepeat())
            activate();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}
