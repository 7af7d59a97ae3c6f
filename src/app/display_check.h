#pragma once

#include <QtGlobal>

namespace sig {

// The toolkit ends a process that finds no platform it can open (no display named, none that answers
// or lets it in, a platform plug-in not installed) with a fatal message, and so with an abort and a
// core dump. While a DisplayCheck stands (around the making of the application object) the toolkit's
// messages are held back: the fatal one about its platform prints kNoDisplayMessage alone and ends the
// process with status 1; when the check goes, the held messages are passed on, in order, to the
// handler that was there before. Nothing is asked of the display beforehand, so a start that finds
// one pays nothing for the check. One at a time, made and destroyed on the thread that makes the
// application object.
class DisplayCheck
{
public:
    DisplayCheck();
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;

private:
    QtMessageHandler m_previous = nullptr;
};

// The one line printed when no platform can be opened.
extern const char kNoDisplayMessage[];

} // namespace sig
