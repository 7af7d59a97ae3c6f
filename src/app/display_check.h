#pragma once

#include <QStringList>

namespace sig {

// Whether the toolkit will find a platform it can open, decided before it starts, because it aborts
// with a core dump when it finds none. The platforms are tried in the toolkit's own order (see
// platformCandidates); one counts when its plug-in is installed and, for xcb, the X server named by
// DISPLAY accepts a connection, for Wayland, the compositor's socket accepts one. Reads the process
// environment and the platform plug-in folders.
bool hasDisplayFor(int argc, char **argv);

// The platform names the toolkit will try, in order, lower case and without their ":options":
// "-platform NAME" among the arguments (the last one), else the ';'-separated list of
// QT_QPA_PLATFORM, else the session's kind (XDG_SESSION_TYPE x11 or wayland) ahead of xcb.
QStringList platformCandidates(int argc, char **argv);

// The one line printed when no platform can be opened.
extern const char kNoDisplayMessage[];

} // namespace sig
