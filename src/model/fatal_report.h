#pragma once

#include <QString>

#include <cstdlib>

namespace sig {

// Where an error that ends the program goes. The tile lists report an index out of range and
// exhausted memory through it; the program's start-up gives the one that shows the fatal box, a
// command line or a test gives its own. Never returns.
class FatalReport
{
public:
    virtual ~FatalReport() = default;

    [[noreturn]] void FatalRuntimeError(qint32 code, const QString &message)
    {
        end(code, message);
        std::abort(); // an `end` that returns is a fault of this program
    }

protected:
    // Says it and ends the process; never returns.
    virtual void end(qint32 code, const QString &message) = 0;
};

// The message for an allocation of `bytes` that could not be satisfied.
QString allocationFailureMessage(qint64 bytes);
// The message for an allocation whose size is not known where it is reported.
QString allocationFailureMessage();

// Both tests of an item read, against the count at that moment: code 4 below 1, code 1 above the
// count. Never returns when either fails.
void checkItemIndex(qint64 index, qint64 count, FatalReport &report);

} // namespace sig
