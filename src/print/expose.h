#pragma once

struct RegisterState;
class PrintCanvas;

// What an exposé shows of the address: a stranger gets the settlement only unless the agency
// chooses otherwise.
struct ExposeOptions
{
    bool fullAddress = false;
};

// The exposé of the register's current property: the offer a buyer is sent. The agency's page
// header, the type and identifier as title, the first photo large and the others under it, the
// main figures, the descriptions, the ticked options of the detailed description, and the
// agency's conditions at the end. Nothing is printed for what is empty.
class TfExpose
{
public:
    explicit TfExpose(RegisterState &cursors);

    // One property from a fresh page; several calls on one canvas make one document.
    void paint(PrintCanvas &canvas, const ExposeOptions &options);

private:
    RegisterState &m_c;
};
