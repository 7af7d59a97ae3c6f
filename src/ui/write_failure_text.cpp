#include "ui/write_failure_text.h"

#include <cstring>

namespace sig {

namespace {

// The system's text for an errno in the user's locale (the window set it from the environment).
// strerror is not thread-safe; the window describes a failure on its own thread only.
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// After a failed write: what the old file is now. Nothing is said when there was no old file.
QString oldContentText(const WriteOutcome &outcome)
{
    switch (outcome.oldContent) {
    case OldContent::None: return {};
    case OldContent::Untouched: return QStringLiteral("；原有文件保持不变");
    case OldContent::Restored: return QStringLiteral("；原有内容已恢复");
    case OldContent::RestoreFailed:
        return QStringLiteral("；原有内容未能恢复（") + systemError(outcome.restoreError) +
               QStringLiteral("），文件现在不完整");
    }
    return {};
}

} // namespace

QString describeWriteFailure(const WriteOutcome &outcome)
{
    switch (outcome.failure) {
    case WriteFailure::None: return {};
    case WriteFailure::NoFileName: return QStringLiteral("没有文件名");
    case WriteFailure::NothingToWrite: return QStringLiteral("内容为空，没有可写的内容");
    case WriteFailure::NotRegularFile: return QStringLiteral("不是普通文件");
    // The system's words say it all: a missing folder, a refused permission, a loop of links.
    case WriteFailure::CannotLookUp:
    case WriteFailure::OpenForWritingRefused:
    case WriteFailure::CannotCreateTemporary: return systemError(outcome.systemError);
    case WriteFailure::CannotReadOldContent:
        return QStringLiteral("原有内容无法读出，不能在原处安全地改写：") + systemError(outcome.systemError);
    case WriteFailure::WriteFailed:
        return QStringLiteral("写入失败：") + systemError(outcome.systemError) + oldContentText(outcome);
    case WriteFailure::AlreadyExists: return QStringLiteral("同名的文件或文件夹已经存在，未作改动");
    case WriteFailure::CannotKeepOldCopy:
        return QStringLiteral("无法在文件旁保留原有内容的副本，不能在原处安全地改写：") +
               systemError(outcome.systemError);
    }
    return {};
}

} // namespace sig
