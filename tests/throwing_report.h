#pragma once

#include "model/fatal_report.h"

#include <QString>

// Where the program would show the fatal box and end, a test hears what it would have said.
struct Ended
{
    qint32 code;
    QString message;
};

class ThrowingReport final : public sig::FatalReport
{
protected:
    void end(qint32 code, const QString &message) override { throw Ended{code, message}; }
};

// The code and message a call ends the program with; code -1 when it does not.
template <typename Call>
Ended endingOf(Call call)
{
    try {
        call();
    } catch (const Ended &ended) {
        return ended;
    }
    return {-1, {}};
}
