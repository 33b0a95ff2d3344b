#pragma once

#include <QDialog>
#include <functional>

#include "buyers/matching.h"

class CursorModel;
class QTableView;
struct RegisterState;

// The hits window: the properties of the register that fit one request, in the register's
// current order. A double click on a hit opens it in the browse window, and the list
// can be printed; both are the program's windows, handed in by whoever makes this one.
class TfErdUtkoztet : public QDialog
{
    Q_OBJECT
public:
    // Both work on the register cursor, standing on the chosen hit.
    struct Actions
    {
        std::function<void(QWidget *parent)> browse;
        // The buyer's name and what was asked, for the list's header.
        std::function<void(const QString &buyer, const QString &request, QWidget *parent)> print;
    };

    explicit TfErdUtkoztet(RegisterState &cursors, QWidget *parent = nullptr);
    void setActions(Actions actions) { m_actions = std::move(actions); }

    // Filters the register by the request's match expression (the filter stays afterwards),
    // lists what passes and shows the window modally.
    void showHits(const matching::Criteria &request, const QString &buyer = {});

protected:
    void done(int result) override;

private:
    void browseHit(int row);
    void printHits();

    RegisterState &m_cursors;
    QTableView *uTalalatok;
    CursorModel *m_hits = nullptr;
    Actions m_actions;
    QString m_buyer;
    QString m_request;
};
