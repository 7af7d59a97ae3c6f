#include "fonts/font_checks.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace sig {

namespace {

// Enough glyphs to pass the few that draw nothing by design (.notdef aside: the null glyph, the line
// ends, the space) in any usual font.
constexpr quint32 kFirstGlyphs = 64;

// Draws one glyph off screen, with room around it for strokes that leave the em box; whether any pixel
// took ink.
bool glyphHasInk(const QRawFont &font, quint32 glyph)
{
    const int em = std::max(8, qCeil(font.pixelSize()));
    QImage canvas(4 * em, 4 * em, QImage::Format_Alpha8);
    canvas.fill(0);
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes({glyph});
    run.setPositions({QPointF(em, 2.5 * em)});
    QPainter painter(&canvas);
    painter.drawGlyphRun(QPointF(0, 0), run);
    painter.end();
    const uchar *bits = canvas.constBits();
    return std::any_of(bits, bits + canvas.sizeInBytes(), [](uchar alpha) { return alpha != 0; });
}

} // namespace

QString blankCharacters(const QRawFont &font, const QString &text)
{
    QString blank;
    QString seen;
    const QList<uint> characters = text.toUcs4();
    for (const uint ucs4 : characters) {
        if (drawnWithoutGlyph(ucs4) || !font.supportsCharacter(ucs4))
            continue;
        const QString one = QString::fromUcs4(reinterpret_cast<const char32_t *>(&ucs4), 1);
        if (seen.contains(one))
            continue;
        seen += one;
        const QList<quint32> glyphs = font.glyphIndexesForString(one);
        if (glyphs.isEmpty() || !glyphHasInk(font, glyphs.constFirst()))
            blank += one;
    }
    return blank;
}

bool drawsAnyGlyph(const QRawFont &font)
{
    for (quint32 glyph = 1; glyph <= kFirstGlyphs; ++glyph)
        if (glyphHasInk(font, glyph))
            return true;
    return false;
}

bool drawnWithoutGlyph(char32_t c)
{
    if (QChar::isSpace(c))
        return true;
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Control || category == QChar::Other_Format)
        return true;
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x180B && c <= 0x180F);
}

} // namespace sig
