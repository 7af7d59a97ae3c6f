#pragma once

#include "cli/cli_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <optional>

namespace sig {

// The options that shape a name (--size, --spacing, --slant, --weight) and take a design out on its
// own (--design, --design-face, --print-size, --no-trim), beside the tile options of cli_options.
QList<QCommandLineOption> designOptionList();

// Reads them into `options` once the tile options are read: a design takes the studio's defaults
// (×4, black on transparent, trimmed, PNG where nothing names the format) wherever the command line
// does not say otherwise. False with `error` set (one line) for a value out of range or malformed,
// or an option that does not go with the others.
bool readDesignOptions(const QCommandLineParser &parser, CliOptions &options, QString &error);

// A point size from kMinPoints to kMaxPoints, or "fit" (no size: the largest that fits).
struct SizeChoice
{
    std::optional<double> points;
};
std::optional<SizeChoice> parseSize(const QString &text);
// A finite number from `low` to `high`, in C notation ("-2.5"); nothing for anything else.
std::optional<double> parseNumberIn(const QString &text, double low, double high);
// "MM@DPI" with MM from kMinPrintMm to kMaxPrintMm and DPI from kMinPrintDpi to kMaxPrintDpi.
std::optional<PrintSize> parsePrintSize(const QString &text);

// What --design draws: the Chinese name when there is one, else the romanised name.
QString designedName(const QString &chinese, const QString &english);

} // namespace sig
