// How a failed write is worded: in Chinese in the window, in English on the command line.
#include "cli/write_failure_text.h"
#include "ui/write_failure_text.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <clocale>
#include <cstring>

using namespace sig;

namespace {

WriteOutcome failed(WriteFailure failure, int error, OldContent oldContent, int restoreError)
{
    return {failure == WriteFailure::None, failure, error, oldContent, restoreError};
}

// The rows both tables share: one of each kind, and each state of the old file after a failed write.
void addFailureColumns()
{
    QTest::addColumn<WriteFailure>("failure");
    QTest::addColumn<int>("error");
    QTest::addColumn<OldContent>("oldContent");
    QTest::addColumn<int>("restoreError");
    QTest::addColumn<QString>("text");
}

} // namespace

class TestWriteFailureText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The window gives the system's words in the user's language; here, as the C locale has them, so
    // that each expected text can be written out whole.
    void initTestCase() { QVERIFY(std::setlocale(LC_MESSAGES, "C") != nullptr); }

    void shouldWordAFailureAsTheWindowShowsIt_data()
    {
        addFailureColumns();
        using enum WriteFailure;
        const OldContent untouched = OldContent::Untouched;
        QTest::newRow("written") << None << 0 << untouched << 0 << QString();
        QTest::newRow("no file name") << NoFileName << 0 << OldContent::None << 0 << "没有文件名";
        QTest::newRow("nothing to write") << NothingToWrite << 0 << untouched << 0 << "内容为空，没有可写的内容";
        QTest::newRow("a loop of links") << CannotLookUp << ELOOP << untouched << 0
                                         << "Too many levels of symbolic links";
        QTest::newRow("not a regular file") << NotRegularFile << 0 << untouched << 0 << "不是普通文件";
        QTest::newRow("a read-only file") << OpenForWritingRefused << EACCES << untouched << 0 << "Permission denied";
        QTest::newRow("a missing folder")
            << CannotCreateTemporary << ENOENT << OldContent::None << 0 << "No such file or directory";
        QTest::newRow("old content unreadable") << CannotReadOldContent << EIO << untouched << 0
                                                << "原有内容无法读出，不能在原处安全地改写：Input/output error";
        QTest::newRow("a new file, disk full")
            << WriteFailed << ENOSPC << OldContent::None << 0 << "写入失败：No space left on device";
        QTest::newRow("a replaced file, disk full")
            << WriteFailed << ENOSPC << untouched << 0 << "写入失败：No space left on device；原有文件保持不变";
        QTest::newRow("rewritten in place, put back")
            << WriteFailed << EFBIG << OldContent::Restored << 0 << "写入失败：File too large；原有内容已恢复";
        QTest::newRow("rewritten in place, not put back")
            << WriteFailed << ENOSPC << OldContent::RestoreFailed << EIO
            << "写入失败：No space left on device；原有内容未能恢复（Input/output error），文件现在不完整";
        QTest::newRow("the name already taken")
            << AlreadyExists << EEXIST << untouched << 0 << "同名的文件或文件夹已经存在，未作改动";
        QTest::newRow("no copy of the old content kept")
            << CannotKeepOldCopy << EACCES << untouched << 0
            << "无法在文件旁保留原有内容的副本，不能在原处安全地改写：Permission denied";
    }
    void shouldWordAFailureAsTheWindowShowsIt()
    {
        QFETCH(WriteFailure, failure);
        QFETCH(int, error);
        QFETCH(OldContent, oldContent);
        QFETCH(int, restoreError);
        QFETCH(QString, text);
        QCOMPARE(describeWriteFailure(failed(failure, error, oldContent, restoreError)), text);
    }

    void shouldWordAFailureInEnglishForTheCommandLine_data()
    {
        addFailureColumns();
        using enum WriteFailure;
        const OldContent untouched = OldContent::Untouched;
        QTest::newRow("written") << None << 0 << untouched << 0 << QString();
        QTest::newRow("no file name") << NoFileName << 0 << OldContent::None << 0 << "no file name";
        QTest::newRow("nothing to write")
            << NothingToWrite << 0 << untouched << 0 << "nothing to write: the content is empty";
        QTest::newRow("a loop of links") << CannotLookUp << ELOOP << untouched << 0
                                         << "Too many levels of symbolic links";
        QTest::newRow("not a regular file") << NotRegularFile << 0 << untouched << 0 << "not a regular file";
        QTest::newRow("a read-only file") << OpenForWritingRefused << EACCES << untouched << 0 << "Permission denied";
        QTest::newRow("a missing folder")
            << CannotCreateTemporary << ENOENT << OldContent::None << 0 << "No such file or directory";
        QTest::newRow("old content unreadable")
            << CannotReadOldContent << EIO << untouched << 0
            << "the old content cannot be read, so it cannot be safely rewritten in place: Input/output error";
        QTest::newRow("a new file, disk full")
            << WriteFailed << ENOSPC << OldContent::None << 0 << "writing failed: No space left on device";
        QTest::newRow("a replaced file, disk full") << WriteFailed << ENOSPC << untouched << 0
                                                    << "writing failed: No space left on device; the old file is "
                                                       "unchanged";
        QTest::newRow("rewritten in place, put back") << WriteFailed << EFBIG << OldContent::Restored << 0
                                                      << "writing failed: File too large; the old content was put back";
        QTest::newRow("rewritten in place, not put back")
            << WriteFailed << ENOSPC << OldContent::RestoreFailed << EIO
            << "writing failed: No space left on device; the old content could not be put back (Input/output "
               "error), so the file is now incomplete";
        QTest::newRow("the name already taken") << AlreadyExists << EEXIST << untouched << 0
                                                << "something of that name is already there, and was left as it is";
        QTest::newRow("no copy of the old content kept")
            << CannotKeepOldCopy << EACCES << untouched << 0
            << "no copy of the old content can be kept beside the file, so it cannot be safely rewritten in place: "
               "Permission denied";
    }
    void shouldWordAFailureInEnglishForTheCommandLine()
    {
        QFETCH(WriteFailure, failure);
        QFETCH(int, error);
        QFETCH(OldContent, oldContent);
        QFETCH(int, restoreError);
        QFETCH(QString, text);
        QCOMPARE(describeWriteFailureInEnglish(failed(failure, error, oldContent, restoreError)), text);
    }

    // In a Chinese locale the window gives the system's words in Chinese, while the command line stays
    // English throughout. The locale is made for this test alone, in a folder of its own.
    void shouldKeepTheCommandLineEnglishInAChineseLocale()
    {
        QTemporaryDir locales;
        QVERIFY(locales.isValid());
        QProcess::execute(QStringLiteral("localedef"),
                          {QStringLiteral("-i"), QStringLiteral("zh_CN"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                           locales.filePath(QStringLiteral("zh_CN.UTF-8"))});
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        const bool chinese = std::setlocale(LC_MESSAGES, "zh_CN.UTF-8") != nullptr;
        const QString translated = QString::fromUtf8(std::strerror(ENOENT));
        const WriteOutcome outcome = failed(WriteFailure::WriteFailed, ENOENT, OldContent::None, 0);
        const QString window = describeWriteFailure(outcome);
        const QString commandLine = describeWriteFailureInEnglish(outcome);
        std::setlocale(LC_MESSAGES, "C");
        qunsetenv("LOCPATH");
        if (!chinese || translated == QLatin1String("No such file or directory"))
            QSKIP("no Chinese locale with translated system messages can be made here (needs localedef)");

        QCOMPARE(window, QStringLiteral("写入失败：") + translated);
        QCOMPARE(commandLine, QStringLiteral("writing failed: No such file or directory"));
    }
};

QTEST_GUILESS_MAIN(TestWriteFailureText)
#include "tst_write_failure_text.moc"
