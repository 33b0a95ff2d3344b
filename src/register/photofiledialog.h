#pragma once

#include <QFileDialog>
#include <QStringList>

class QLabel;

// The picture-open dialog `pKep`: JPEG files only, one or several at once, with a preview of the
// picked picture beside the file list (Qt's own dialog, since a native one cannot show it).
class PhotoFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    explicit PhotoFileDialog(QWidget *parent = nullptr);

    QLabel *preview() const { return m_preview; }

private:
    void showPreview(const QString &path);

    QLabel *m_preview;
};

QString photoNameFilter();

// Asks for photos, starting in `folder` (the user's pictures when empty), in the order the dialog
// lists them; empty when the user cancels.
QStringList askForPhotos(QWidget *parent, const QString &folder);
