#pragma once

#include <QByteArray>
#include <QList>
#include <QRawFont>
#include <QString>

#include <optional>

namespace sig {

class TileSet;

// Whether a --face value is meant as a font file rather than a family: something on disk has that
// name, or it holds a folder or ends as a font file's name does (.ttf, .otf, .ttc, .otc, .woff, .woff2).
bool namesAFontFile(const QString &value);

// The bytes of a font file named with --face, or why it cannot be a font, in English: missing or
// unreadable, not a regular file (a folder, a FIFO, a device: none is ever opened for reading),
// empty, larger than any font for a handful of names, or cut short.
struct FontFileBytes
{
    QByteArray bytes;
    QString error;
};
FontFileBytes readFontFileBytes(const QString &path);

// How many bytes a font file says it has: where its last table ends (TrueType, OpenType and their
// collections) or the length it records (WOFF, WOFF2); the header's own size when even that is cut.
// 0 for bytes of none of these formats. Larger than the bytes: the file was cut short.
qint64 declaredFontFileSize(const QByteArray &bytes);

// The faces chosen with --face, opened once so that each name is checked against them before it is
// drawn: a face that lacks a character would have it drawn in some other font, and a damaged file
// can draw nothing at all. Used only on the thread that made it (QRawFont belongs to its thread).
class ChosenFaceCheck
{
public:
    // Tile `tile` (1 .. 6) draws in `family`, read from `fileBytes` when the choice was a file. A later
    // choice for the same tile replaces the earlier one, as it does on the tile.
    void add(int tile, const QString &family, const QByteArray &fileBytes);
    // Why the tiles drawn (`tile`, or all six for 0) cannot show these names in their chosen faces:
    // a character the face has no glyph for, or a glyph without ink. Empty when they can.
    QString problem(const TileSet &faces, int tile, const QString &chinese, const QString &english) const;

    // The face chosen with --design-face, read from `fileBytes` when the choice was a file.
    void addDesignFace(const QString &family, const QByteArray &fileBytes);
    // Why the design's face cannot show `name`, worded as problem() words a tile's: the --design-face
    // choice, else the face chosen for `tile`, the tile whose face the design takes. Empty when it can,
    // or when neither was chosen.
    QString designProblem(const QString &name, int tile) const;

private:
    struct Face
    {
        int tile = 0;
        QString family;
        QRawFont font;
    };
    QList<Face> m_faces;
    std::optional<Face> m_designFace;
};

} // namespace sig
