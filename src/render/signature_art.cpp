/*
 * Turns a signature, either a typed name or a freehand drawing, into a picture at a given scale,
 * and answers its box and colours by dispatching on which of the two it holds. A drawing's outline
 * is scaled up and filled with the winding rule. Its picture is sized to the ink plus a margin on
 * every side, grown to at least the pad when untrimmed, and the ink is centred in it.
 */
#include "render/signature_art.h"

#include "render/freehand.h"

#include <QTransform>

#include <cmath>

namespace sig {

DesignShape drawingShape(const Drawing &drawing, double scale)
{
    DesignShape shape;
    shape.fill = QTransform::fromScale(scale, scale).map(drawingOutline(drawing));
    shape.fill.setFillRule(Qt::WindingFill);
    shape.inkBounds = shape.fill.boundingRect();
    return shape;
}

namespace {

DesignPicture drawingPicture(const Drawing &drawing, double scale, bool trim)
{
    const double margin = kDesignMargin * scale;
    const DesignShape shape = drawingShape(drawing, scale);
    // Empty ink becomes a null rect, so the size is the margins alone and the centre is the
    // origin.
    const QRectF ink = shape.inkBounds.isEmpty() ? QRectF() : shape.inkBounds;
    QSizeF needed = ink.size() + QSizeF(2 * margin, 2 * margin);
    if (!trim)
        needed = needed.expandedTo(QSizeF(kPadWidth * scale, kPadHeight * scale));
    DesignPicture picture;
    // Taking 1e-6 off before rounding up keeps a width like 200.0000001 at 200 pixels rather than
    // 201; never smaller than 1×1.
    picture.size = QSize(int(std::ceil(needed.width() - 1e-6)), int(std::ceil(needed.height() - 1e-6)))
                       .expandedTo(QSize(1, 1));
    const QPointF centre(picture.size.width() / 2.0, picture.size.height() / 2.0);
    // Moves the ink's centre onto the picture's centre, so any growth is shared equally on both
    // sides.
    picture.shape = translatedShape(shape, centre - ink.center());
    return picture;
}

} // namespace

DesignPicture artPicture(const SignatureArt &art, double scale, bool trim)
{
    if (const auto *typed = std::get_if<TypedSignature>(&art))
        return designPicture(typed->name, typed->design, scale, trim);
    return drawingPicture(std::get<Drawing>(art), scale, trim);
}

QSizeF artBox(const SignatureArt &art)
{
    if (std::holds_alternative<TypedSignature>(art))
        return {kDesignBoxWidth, kDesignBoxHeight};
    return {kPadWidth, kPadHeight};
}

quint32 artInk(const SignatureArt &art)
{
    if (const auto *typed = std::get_if<TypedSignature>(&art))
        return typed->design.ink;
    return std::get<Drawing>(art).ink;
}

quint32 artBackground(const SignatureArt &art)
{
    if (const auto *typed = std::get_if<TypedSignature>(&art))
        return typed->design.background;
    return std::get<Drawing>(art).background;
}

} // namespace sig
