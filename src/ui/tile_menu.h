#pragma once

class QMenu;

namespace sig {

class MainWindow;

// The menu a right-click on tile `tile` (1-based) opens: "复制图片", "导出图片…", "字体…",
// "自动缩小" (ticked while the tile shrinks a wide name), "导出整张…", then "设计…" (opens the studio)
// and, only while the tile has a design, "取消设计".
// The menu is owned by the window and deletes itself once closed.
QMenu *tileMenu(int tile, MainWindow &window);
// The menu the keyboard opens on the window: the tile entries and "设计…" under one submenu per tile,
// then "导出整张…".
QMenu *windowTileMenu(MainWindow &window);

} // namespace sig
