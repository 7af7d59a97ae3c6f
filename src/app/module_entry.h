#pragma once

// The program is a small launcher (app/main.cpp) and two modules it loads: the command line, which
// needs Qt Gui only, and the window, which needs Qt Widgets. Each module is linked whole, with its own
// copy of the layers below it, and the launcher loads exactly one of them into a process, so no code,
// cache or other static is ever shared or doubled between the two at run time.
//
// Each module exports this one function (the symbols of the static layers stay hidden); the launcher
// finds it by the name below and hands it main's arguments unchanged.
extern "C" __attribute__((visibility("default"))) int signatureDesignerModuleMain(int argc, char **argv);

namespace sig {

inline constexpr char kModuleMainName[] = "signatureDesignerModuleMain";

} // namespace sig
