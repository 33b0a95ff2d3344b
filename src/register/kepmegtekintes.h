#pragma once

#include <QDialog>

class QLabel;

// The photo viewer: a 300 by 300 window showing the whole picture, shrunk to fit when it is
// larger (a stored photo fills it exactly), centred when it is smaller.
class TfKepmegtekint : public QDialog
{
    Q_OBJECT
public:
    explicit TfKepmegtekint(QWidget *parent = nullptr);

    // Throws StoreError (Hungarian, naming the file) when the file is missing or not a JPEG.
    void loadPicture(const QString &path);
    QLabel *view() const { return m_view; }

private:
    QLabel *m_view;
};
