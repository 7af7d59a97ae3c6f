#pragma once

#include "fonts/font_record.h"
#include "render/text_run.h"
#include "render/tile_canvas.h"

#include <QFontMetrics>
#include <QImage>

#include <functional>
#include <optional>

namespace sig {

// A drawing surface whose picture is its raster: colours, a font record and the four drawing
// operations, with no window behind it. The drawing panel of the window shows one; exports and the
// command line draw on their own. The raster is always at least 1 x 1.
class DrawSurface : public TileCanvas
{
public:
    // `dpi` turns point sizes into pixels; `buttonFace` is what kSpecialColor means as a background;
    // `guiFont` is the font drawn with while no font member has been written.
    DrawSurface(QSize size, Color backColor, double dpi, QColor buttonFace, QFont guiFont);

    int Width() const override { return m_raster.width(); }
    int Height() const override { return m_raster.height(); }

    Color BackColor() const { return m_backColor; }
    // The same value again does nothing; a new one discards the picture for a fresh raster of that colour.
    void setBackColor(Color color) override;
    Color TextColor() const { return m_textColor; }
    void setTextColor(Color color) override { m_textColor = color; }
    Color TextBackColor() const { return m_textBackColor; }
    void setTextBackColor(Color color) { m_textBackColor = color; }

    // The stored record, or the GUI font's while none is stored.
    FontRecord Font() const;
    bool hasStoredFont() const { return m_font.has_value(); }
    void setFontAngle(qint64 tenths);
    void setFontBold(bool bold) override;
    void setFontItalic(bool italic);
    void setFontStrikeOut(bool strikeOut);
    void setFontUnderline(bool underline);
    void setFontSize(qint64 points) override;
    void setFontFaceName(const QString &name) override;
    const QFont &drawingFont() const { return m_drawingFont; }
    const RunFont &runFont() const;
    // `text` laid out in the drawing font: measuring a text and then writing it read one layout.
    const RunLayout &runLayout(const QString &text) const { return m_layouts.layout(runFont(), text); }
    // How many layouts this surface has made: each text once per font while it is in use.
    int runLayoutsMade() const { return m_layouts.layoutsMade(); }
    // The resolution that point sizes written from now on are converted with.
    void setDpi(double dpi) { m_dpi = dpi; }

    void Clear() override;
    // Draws `text` with the top-left of its character cell at (x, y), clipped to the raster.
    void WriteAt(int x, int y, const QString &text) override;
    int TextWidth(const QString &text) const override;
    int TextHeight(const QString &text) const override;
    void fillInk(const QPainterPath &fill, double strokeWidth, const QString &text) override;

    // Takes a new size; the raster keeps its top-left part and the rest is the background colour.
    void resize(QSize size);
    // Copies the whole raster onto `target` with its top-left at (x, y), pixel for pixel.
    void Copy(DrawSurface &target, int x, int y) const;

    const QImage &raster() const { return m_raster; }
    // Takes `picture` (of the raster's size) as the raster, as if it had been drawn here: a picture
    // drawn before, kept by the preview cache.
    void setRaster(const QImage &picture);
    // Called with the part of the raster that changed, or an empty rect for all of it.
    void setChangeListener(std::function<void(const QRect &)> listener) { m_changed = std::move(listener); }

private:
    QColor resolvedBackColor() const;
    void changed(const QRect &rect = {}) const;
    template <typename Change>
    void writeFontMember(Change change);

    QImage m_raster;
    Color m_backColor;
    Color m_textColor = kBlack;
    Color m_textBackColor = kSpecialColor;
    double m_dpi;
    QColor m_buttonFace;
    QFont m_guiFont;
    std::optional<FontRecord> m_font;
    QFont m_drawingFont;
    // The drawing font's metrics and em size, taken when first asked for: a surface whose font is
    // chosen before anything is measured never loads the toolkit's default face.
    mutable std::optional<RunFont> m_run;
    // This surface's own, as are its fonts: a surface passed from one thread to another (a tile's caption
    // drawn on one, its name on the next) is used by one thread at a time.
    mutable RunLayoutCache m_layouts;

    std::function<void(const QRect &)> m_changed;
};

} // namespace sig
