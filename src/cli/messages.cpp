#include "cli/messages.h"

#include <cstdio>

namespace sig {

namespace {

// Besides the C0 and C1 controls: the characters that end a line or reorder the text that follows
// them on a terminal that honours them, which a message must not let a value do either.
bool isShownEscaped(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || c == 0x2028 ||
           c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString escape(char32_t c)
{
    switch (c) {
    case U'\n': return QStringLiteral("\\n");
    case U'\r': return QStringLiteral("\\r");
    case U'\t': return QStringLiteral("\\t");
    default: break;
    }
    const QString hex = QString::number(uint(c), 16).toUpper();
    return c <= 0xFF ? QStringLiteral("\\x") + hex.rightJustified(2, u'0')
                     : QStringLiteral("\\u") + hex.rightJustified(4, u'0');
}

} // namespace

QString escapedControls(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (isShownEscaped(unit))
            shown += escape(unit);
        else
            shown += QChar(unit); // a surrogate half is copied with its pair: neither is escaped
    }
    return shown;
}

void printError(const QString &message)
{
    const QByteArray bytes = (QStringLiteral("signature-designer: ") + escapedControls(message) + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace sig
