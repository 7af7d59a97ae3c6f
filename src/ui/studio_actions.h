#pragma once

#include "model/design.h"
#include "model/drawing.h"

#include <QString>

class QWidget;

namespace sig {

// What the studio's buttons do with the design or the drawing it shows. The studio only asks; whoever opens
// it says how a design reaches a tile, a file or the clipboard (tests give one that records calls).
class StudioActions
{
public:
    virtual ~StudioActions() = default;

    // "用于此格": the tile (1-based) draws its name in `design` from now on.
    virtual void applyToTile(int tile, const Design &design) = 0;
    // "导出…": `name` in `design` to a file, asking where and how; `faceLabel` names the face for the
    // file name.
    virtual void exportDesign(QWidget *owner, const QString &name, const Design &design,
                              const QString &faceLabel) = 0;
    // "复制": `name` in `design` onto the clipboard.
    virtual void copyDesign(const QString &name, const Design &design) = 0;
    // The same for a signature drawn by hand; `fileStem` is the file's first name, without extension.
    virtual void exportDrawing(QWidget *owner, const Drawing &drawing, const QString &fileStem) = 0;
    virtual void copyDrawing(const Drawing &drawing) = 0;
};

} // namespace sig
