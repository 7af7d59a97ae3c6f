#include "cli/write_failure_text.h"

#include <cstring>
#include <locale.h>

namespace sig {

namespace {

QString systemError(int error)
{
    return systemErrorInEnglish(error);
}

// After a failed write: what the old file is now. Nothing is said when there was no old file.
QString oldContentText(const WriteOutcome &outcome)
{
    switch (outcome.oldContent) {
    case OldContent::None: return {};
    case OldContent::Untouched: return QStringLiteral("; the old file is unchanged");
    case OldContent::Restored: return QStringLiteral("; the old content was put back");
    case OldContent::RestoreFailed:
        return QStringLiteral("; the old content could not be put back (%1), so the file is now incomplete")
            .arg(systemError(outcome.restoreError));
    }
    return {};
}

} // namespace

// strerror_l, unlike strerror, neither depends on the process's locale nor shares a buffer between the
// drawing threads that report failures.
QString systemErrorInEnglish(int error)
{
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    if (cLocale == locale_t(nullptr))
        return QStringLiteral("error %1").arg(error);
    return QString::fromUtf8(::strerror_l(error, cLocale));
}

QString describeWriteFailureInEnglish(const WriteOutcome &outcome)
{
    switch (outcome.failure) {
    case WriteFailure::None: return {};
    case WriteFailure::NoFileName: return QStringLiteral("no file name");
    case WriteFailure::NothingToWrite: return QStringLiteral("nothing to write: the content is empty");
    case WriteFailure::NotRegularFile: return QStringLiteral("not a regular file");
    // The system's words say it all: "No such file or directory", "Permission denied", ...
    case WriteFailure::CannotLookUp:
    case WriteFailure::OpenForWritingRefused:
    case WriteFailure::CannotCreateTemporary: return systemError(outcome.systemError);
    case WriteFailure::CannotReadOldContent:
        return QStringLiteral("the old content cannot be read, so it cannot be safely rewritten in place: ") +
               systemError(outcome.systemError);
    case WriteFailure::WriteFailed:
        return QStringLiteral("writing failed: ") + systemError(outcome.systemError) + oldContentText(outcome);
    case WriteFailure::AlreadyExists:
        return QStringLiteral("something of that name is already there, and was left as it is");
    case WriteFailure::CannotKeepOldCopy:
        return QStringLiteral("no copy of the old content can be kept beside the file, so it cannot be safely "
                              "rewritten in place: ") +
               systemError(outcome.systemError);
    }
    return {};
}

} // namespace sig
