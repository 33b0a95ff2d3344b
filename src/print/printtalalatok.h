#pragma once

#include <QString>

struct RegisterState;
class PrintCanvas;

// Who the hits were found for, as the list's header names them.
struct HitsHeading
{
    QString buyer;
    QString request; // type, settlement and price range, as the buyer asked
};

// The hits of one request: every property of the register's view (filtered by the request's
// match expression), numbered from 1, with its address, type, settlement and price, and the
// page number at the foot.
void paintHits(PrintCanvas &canvas, RegisterState &cursors, const HitsHeading &heading);
