#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

// Byte-for-byte and picture comparisons that, on a mismatch, keep both sides on disk and name them, so
// that a failure can be looked at instead of guessed at. They go to $SIGNATURE_TEST_OUTPUT, else to
// signature-designer-test-failures in the temporary folder, one folder per test function and data row.

namespace testing {

inline QString failureFolder()
{
    QString root = qEnvironmentVariable("SIGNATURE_TEST_OUTPUT");
    if (root.isEmpty())
        root = QDir::temp().filePath(QStringLiteral("signature-designer-test-failures"));
    QString test = QString::fromLatin1(QTest::currentTestFunction());
    if (const char *row = QTest::currentDataTag(); row != nullptr && *row != '\0')
        test += QLatin1Char('-') + QString::fromUtf8(row).replace(QRegularExpression(QStringLiteral("[^\\w.-]+")),
                                                                    QStringLiteral("_"));
    const QString folder = QDir(root).filePath(QFileInfo(QString::fromLocal8Bit(QTest::currentAppName())).fileName() + QLatin1Char('/') + test);
    QDir().mkpath(folder);
    return folder;
}

// "sheet.bmp" with "actual" gives "sheet.actual.bmp" in the failure folder.
inline QString keptPath(const QString &name, const char *side)
{
    const QFileInfo info(name);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return QDir(failureFolder()).filePath(info.completeBaseName() + QLatin1Char('.') + QLatin1String(side) + suffix);
}

inline QString keep(const QString &name, const char *side, const QByteArray &bytes)
{
    const QString path = keptPath(name, side);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return path + QStringLiteral(" (could not be written)");
    return path;
}

// Empty when equal; else where they part and where both were written.
inline QString bytesDiffer(const QByteArray &actual, const QByteArray &expected, const QString &name)
{
    if (actual == expected)
        return {};
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    return QStringLiteral("%1 differs from byte %2 on (actual %3 bytes, expected %4)\n   actual:   %5\n   expected: %6")
        .arg(name)
        .arg(at)
        .arg(actual.size())
        .arg(expected.size())
        .arg(keep(name, "actual", actual), keep(name, "expected", expected));
}

inline QString imagesDiffer(const QImage &actual, const QImage &expected, const QString &name)
{
    if (actual == expected)
        return {};
    const auto saved = [&](const QImage &image, const char *side) {
        const QString path = keptPath(name + QStringLiteral(".png"), side);
        return image.save(path, "PNG") ? path : path + QStringLiteral(" (could not be written)");
    };
    return QStringLiteral("%1 differs (actual %2x%3, expected %4x%5)\n   actual:   %6\n   expected: %7")
        .arg(name)
        .arg(actual.width())
        .arg(actual.height())
        .arg(expected.width())
        .arg(expected.height())
        .arg(saved(actual, "actual"), saved(expected, "expected"));
}

} // namespace testing

#define COMPARE_BYTES(actual, expected, name)                                                                        \
    do {                                                                                                               \
        const QString differs_ = testing::bytesDiffer((actual), (expected), (name));                                   \
        if (!differs_.isEmpty())                                                                                       \
            QFAIL(qPrintable(differs_));                                                                               \
    } while (false)

#define COMPARE_IMAGES(actual, expected, name)                                                                       \
    do {                                                                                                               \
        const QString differs_ = testing::imagesDiffer((actual), (expected), (name));                                  \
        if (!differs_.isEmpty())                                                                                       \
            QFAIL(qPrintable(differs_));                                                                               \
    } while (false)
