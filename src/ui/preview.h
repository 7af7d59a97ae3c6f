#pragma once

namespace sig {

class MainWindow;

// Redraws all six tiles of the window from its two names and its 反色 box, as they are now, and keeps
// what they were drawn from in the window's tile set.
void RenderPreview(MainWindow &window);

// Redraws tile k alone from what the last preview drew it from, after its face or its shrinking changed.
void redrawTile(MainWindow &window, int k);

} // namespace sig
