#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

namespace sig {

// An option's name as the option tables write it (ASCII).
inline QString optionName(const char *key)
{
    return QString::fromLatin1(key);
}

// An option taking a value named `valueName` in the help, or a flag where there is none.
inline QCommandLineOption valueOption(const char *key, const char *description, const char *valueName = nullptr)
{
    if (valueName == nullptr)
        return QCommandLineOption(optionName(key), QString::fromUtf8(description));
    return QCommandLineOption(optionName(key), QString::fromUtf8(description), QString::fromUtf8(valueName));
}

// Reads a group's options one by one; the first refusal is the error, one line.
struct OptionReader
{
    const QCommandLineParser &parser;
    QString &error;

    bool fail(const QString &message)
    {
        error = message;
        return false;
    }
    bool isSet(const char *key) const { return parser.isSet(optionName(key)); }
    // Option `key` read with `readValue` into `into` when given; a value it refuses names `expected`.
    template <typename T, typename Read>
    bool read(const char *key, Read readValue, const QString &expected, T &into)
    {
        if (!isSet(key))
            return true;
        const QString value = parser.value(optionName(key));
        const auto parsed = readValue(value);
        if (!parsed)
            return fail(QStringLiteral("--%1 takes %2, not \u201c%3\u201d").arg(optionName(key), expected, value));
        into = *parsed;
        return true;
    }
};

} // namespace sig
