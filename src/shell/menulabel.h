#pragma once

#include <QLabel>

// A side-menu entry: a bold caption on a light box that runs its action on a single click, or on
// Space or Enter once Tab has brought the focus to it.
class MenuLabel : public QLabel
{
    Q_OBJECT
public:
    MenuLabel(const QString &objectName, const QString &caption, QWidget *parent = nullptr);

    // Takes the focus, so that no key goes on to a control of a panel the entry hides, and runs
    // the action.
    void activate();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
