#pragma once

#include "model/fatal_report.h"

#include <QString>

#include <functional>

namespace sig {

// The program's only error report: a modal box, then the end of the process with exit code -1. The
// process ends where it stands: no destructor and no release of the tile lists runs after it.

// The text of the box, lines separated by CR LF as the box has always shown them.
QString composeFatalText(qint32 code, const QString &message);

// Shows the box and returns when it is dismissed.
using FatalBoxPresenter = std::function<void(const QString &title, const QString &text)>;
// The real box; on standard error when no widgets can be shown.
void showCriticalBox(const QString &title, const QString &text);

class FatalErrorBox final : public FatalReport
{
public:
    // An empty presenter shows the real box (tests read the text instead of clicking OK).
    explicit FatalErrorBox(FatalBoxPresenter presenter = {});

protected:
    void end(qint32 code, const QString &message) override;

private:
    FatalBoxPresenter m_presenter;
};

} // namespace sig
