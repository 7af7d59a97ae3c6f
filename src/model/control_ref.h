#pragma once

#include <QtGlobal>

namespace sig {

// Addresses one control: the identifier of its window, then that of the control within the window.
// A plain value: the window that owns the control resolves it.
struct ControlRef
{
    quint32 window = 0;
    quint32 control = 0;
    friend bool operator==(const ControlRef &, const ControlRef &) = default;
};

} // namespace sig
