#include "app/display_check.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace sig {

namespace {

struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QString text;
};

// What the standing check holds back, and the handler to pass it to. The toolkit starts threads of
// its own while the application object is made (the display's event reader, the session bus), and
// any of them may say something: the messages are guarded.
struct Held
{
    QMutex guard;
    std::vector<HeldMessage> messages;
    QtMessageHandler previous = nullptr;
};

Held &held()
{
    static Held state;
    return state;
}

// The toolkit's last words when no platform plug-in could be initialised ("…no Qt platform plugin
// could be initialized…", "…could not find the Qt platform plugin…").
bool aboutThePlatform(const QString &text)
{
    return text.contains(QLatin1String("platform plugin"), Qt::CaseInsensitive);
}

void holdMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg && aboutThePlatform(text)) {
        std::fputs(kNoDisplayMessage, stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    QtMessageHandler previous = nullptr;
    {
        Held &state = held();
        const QMutexLocker lock(&state.guard);
        if (type != QtFatalMsg) {
            state.messages.push_back({type, QByteArray(context.category != nullptr ? context.category : ""), text});
            return;
        }
        previous = state.previous;
    }
    // Some other fatal fault: said as the toolkit would say it, which then ends the process.
    if (previous != nullptr)
        previous(type, context, text);
}

} // namespace

const char kNoDisplayMessage[] =
    "需要图形显示：没有能打开的显示（DISPLAY、WAYLAND_DISPLAY 没有设置，或所指的显示连不上，或 QT_QPA_PLATFORM "
    "所指的平台没有安装）。无显示时请用 xvfb-run 或 QT_QPA_PLATFORM=offscreen 运行。 / A graphical display is "
    "needed: none can be opened (DISPLAY and WAYLAND_DISPLAY are not set or name no display that answers, or "
    "QT_QPA_PLATFORM names a platform that is not installed); run it under xvfb-run or with "
    "QT_QPA_PLATFORM=offscreen.\n";

DisplayCheck::DisplayCheck()
{
    Held &state = held();
    const QMutexLocker lock(&state.guard);
    m_previous = qInstallMessageHandler(&holdMessage);
    state.previous = m_previous;
}

DisplayCheck::~DisplayCheck()
{
    qInstallMessageHandler(m_previous);
    std::vector<HeldMessage> messages;
    {
        Held &state = held();
        const QMutexLocker lock(&state.guard);
        messages = std::exchange(state.messages, {});
        state.previous = nullptr;
    }
    if (m_previous == nullptr)
        return;
    for (const HeldMessage &message : messages)
        m_previous(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.constData()), message.text);
}

} // namespace sig
