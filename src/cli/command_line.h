#pragma once

#include <functional>

namespace sig {

// The program started with arguments: draws what they ask for without a window, on the offscreen
// platform, and returns the exit status (0 done, 1 something failed, 2 a usage error).
// `awaitFontSystem`, when given, runs once the application object exists and before fontconfig is
// asked for anything (the launcher's start of fontconfig is awaited there); not at all for help,
// version or a usage error. Until it has run, nothing here changes the environment.
int runCommandLine(int argc, char **argv, const std::function<void()> &awaitFontSystem = {});

} // namespace sig
