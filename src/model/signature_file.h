#pragma once

#include "model/signature.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace sig {

// A signature the user keeps under a title ("我的签名"), with the time it was saved.
struct SavedSignature
{
    QString title;
    QDateTime saved; // UTC, to the millisecond
    SignatureArt art;
    friend bool operator==(const SavedSignature &, const SavedSignature &) = default;
};

// The file of a saved signature: a small versioned JSON of the program's own,
//   {"format": "signature-designer.signature", "version": 1, "title": …, "saved": ISO time,
//    "kind": "drawing" | "typed", "drawing": {…} | "typed": {…}}
// Numbers are written so that reading them back gives the same doubles (JSON's shortest round-trip
// form). A later program may add keys; a version above ours is refused, as its meaning may differ.
inline constexpr int kSignatureFileVersion = 1;
inline constexpr char kSignatureFileFormat[] = "signature-designer.signature";
// Bounds on what a file may hold, so that a hostile file cannot make the program allocate without end:
// a file above this size is refused before it is parsed, and the counts below bound what a parse keeps.
inline constexpr qsizetype kMaxSignatureFileBytes = 8 * 1024 * 1024;
inline constexpr qsizetype kMaxSignatureStrokes = 10'000;
inline constexpr qsizetype kMaxSignaturePoints = 500'000; // in all strokes together
inline constexpr qsizetype kMaxSignatureText = 100'000;   // characters of a title, name or face

// Why a file is not a signature. Kinds only: the window words them (in Chinese).
enum class SignatureFileError {
    None,
    Empty,        // no bytes at all
    Truncated,    // JSON that ends before its last value does: a file cut short
    NotJson,      // bytes that are no JSON at all
    NotOurs,      // JSON, but not of this format (no or another "format", or not an object)
    LaterVersion, // ours, from a later version of the program (`version` says which)
    MissingField, // a key the format needs is missing (`detail` names it)
    WrongType,    // a key holds a value of the wrong type or an unknown kind (`detail` names it)
    TooLarge,     // above kMaxSignatureFileBytes, or more strokes, points or text than the bounds
};

struct SignatureFileResult
{
    std::optional<SavedSignature> signature; // set exactly when error is None
    SignatureFileError error = SignatureFileError::None;
    QString detail; // the key at fault ("drawing.strokes[3].points"), for MissingField and WrongType
    int version = 0; // the file's version, for LaterVersion
};

// The file's bytes. The signature is written as clampedDesign / clampedDrawing make it, so that every
// number written is finite and reads back the same.
QByteArray encodeSignatureFile(const SavedSignature &signature);
// The signature the bytes hold, made sane (clampedDesign, clampedDrawing), or why there is none.
// Never throws and never allocates beyond the bounds above, whatever the bytes.
SignatureFileResult decodeSignatureFile(const QByteArray &bytes);

} // namespace sig
