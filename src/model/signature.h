#pragma once

#include "model/design.h"
#include "model/drawing.h"

#include <QString>

#include <variant>

namespace sig {

// A name typed and shaped by a design.
struct TypedSignature
{
    QString name;
    Design design;
    friend bool operator==(const TypedSignature &, const TypedSignature &) = default;
};

// What the studio shows, exports and keeps: a typed name in a design, or a signature drawn by hand.
// Both become the same kind of picture, so every export, the clipboard and the saved signatures treat
// them alike.
using SignatureArt = std::variant<TypedSignature, Drawing>;

} // namespace sig
