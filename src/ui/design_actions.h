#pragma once

#include "model/design.h"
#include "render/signature_art.h"

#include <QString>

#include <memory>

class QWidget;

namespace sig {

class MainWindow;
class Prompts;

// What the window does with a design: keep it on a tile, or take it out of the program as a file or on
// the clipboard. `tile` is 1-based.

// The tile's design becomes `design`, remembered in the settings, and the tile is drawn again in it.
void applyDesignToTile(MainWindow &window, int tile, const Design &design);
// The tile draws as it always has again; its design is forgotten.
void removeTileDesign(MainWindow &window, int tile);

// Asks how (the export dialog in its design mode) and where, then writes designBytes of those choices
// through the window's atomic write; a failure keeps the old file and shows the warning. The file is
// first named designFileStem(name, faceLabel) in the last export folder. The design export remembers
// its own choices once a file name is confirmed.
void exportDesign(QWidget *owner, Prompts &prompts, const QString &name, const Design &design, const QString &faceLabel);
// Puts the design on the clipboard at the design export's remembered choices: a PNG with alpha, and
// BMP, JPEG and PPM on white where it is transparent. Nothing is asked; `prompts` is where a question
// would go.
void copyDesign(Prompts &prompts, const QString &name, const Design &design);

// The same for any signature, typed or drawn; `fileStem` names the file first.
void exportSignature(QWidget *owner, Prompts &prompts, const SignatureArt &art, const QString &fileStem);
void copySignature(Prompts &prompts, const SignatureArt &art);

class StudioActions;
// The studio's buttons acting on `window`: the functions above, asking through the window's prompts.
std::unique_ptr<StudioActions> windowStudioActions(MainWindow &window);

} // namespace sig
