#pragma once

#include "cli/cli_options.h"
#include "model/seal.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <optional>

namespace sig {

// --seal OUT and its --seal-… options: a name seal from --chinese, alone, in the format of OUT's
// extension (.png, .svg, .pdf); or, with --batch and --seal-format FORMAT, each row's seal.
QList<QCommandLineOption> sealOptionList();

// Reads them into `options.seal` and `options.output` (with --seal-format, the format of a batch's
// files into `options.exportOptions.format`; the batch's own options are the caller's): only
// --chinese and the --seal-… options go with --seal. False with `error` set (one line) for a value
// out of range or malformed, another option, no name, or an output whose extension names no seal
// format.
bool readSealOptions(const QCommandLineParser &parser, CliOptions &options, QString &error);

std::optional<SealShape> parseSealShape(const QString &text);
std::optional<SealStyle> parseSealStyle(const QString &text);
std::optional<SealSuffix> parseSealSuffix(const QString &text);
// "12.5" (millimetres, kMinSealMm to kMaxSealMm).
std::optional<double> parseSealSize(const QString &text);
// "6" or "6%" (a share of the width, 1 to 15 %), or "1.2mm" (divided by `sizeMm`).
std::optional<double> parseSealBorder(const QString &text, double sizeMm);
// A seed from 0 to 4294967295.
std::optional<quint32> parseSealSeed(const QString &text);

} // namespace sig
