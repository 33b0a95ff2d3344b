#pragma once

#include <QDialog>

class QTextBrowser;

// The short user guide, shipped inside the program so that it always describes this build.
class TfSugo : public QDialog
{
    Q_OBJECT
public:
    explicit TfSugo(QWidget *parent = nullptr);

    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};
