#pragma once

// A drawn signature and the tools that read a practice sheet's PDF back: pdfinfo, pdffonts, pdftoppm.
#include "model/drawing.h"
#include "model/practice_sheet.h"
#include "model/tile_catalogue.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>

namespace practice {

// Tile k's face as the tile catalogue asks for it (its stand-in draws where it is missing).
inline QString tileFace(int k)
{
    return QString::fromUtf16(sig::DefaultTileFonts[std::size_t(k - 1)]);
}

// A zig-zag with a loop, made on the pad as a mouse would (no pressure).
inline sig::Drawing drawnSignature()
{
    sig::Drawing drawing;
    sig::InkStroke zigzag;
    zigzag.width = 10.0;
    for (int i = 0; i <= 12; ++i)
        zigzag.points.push_back({60.0 + 35.0 * i, (i % 2 == 0) ? 110.0 : 190.0, 20.0 * i, -1.0});
    sig::InkStroke loop;
    loop.width = 8.0;
    for (int i = 0; i <= 24; ++i) {
        const double a = i * 3.14159265 / 12;
        loop.points.push_back({270.0 + 120.0 * std::cos(a), 150.0 + 60.0 * std::sin(a), 15.0 * i, -1.0});
    }
    drawing.strokes = {zigzag, loop};
    return drawing;
}

// The standard output of a tool run on a file; nothing when the tool is missing or fails.
inline std::optional<QString> toolOutput(const QString &tool, const QStringList &arguments)
{
    const QString executable = QStandardPaths::findExecutable(tool);
    if (executable.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(executable, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What a cell of a page drawn at `dpi` holds: pixels of the full ink (dark grey) and of the copies'
// faint grey (#BFBFBF, give or take the rasteriser's rounding). The guides are a light red, neither.
struct CellInk
{
    int dark = 0;
    int faint = 0;
};

inline CellInk inkIn(const QImage &page, const QRectF &cellMm, double dpi)
{
    const double k = dpi / 25.4;
    // Inset by two pixels: the borders and a neighbour's antialiased edge are not the cell's.
    const QRect cell = QRectF(cellMm.x() * k, cellMm.y() * k, cellMm.width() * k, cellMm.height() * k)
                           .toAlignedRect()
                           .adjusted(2, 2, -2, -2);
    CellInk ink;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QRgb p = page.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (std::abs(r - g) > 4 || std::abs(g - b) > 4)
                continue; // a guide's red
            if (r < 100)
                ++ink.dark;
            else if (std::abs(r - 191) <= 6)
                ++ink.faint;
        }
    return ink;
}

} // namespace practice
