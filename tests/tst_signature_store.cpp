// The folder of saved signatures: saved, listed, changed and removed; whatever else lies in the folder
// is listed as unreadable with its reason and never lost, and the good files stay usable.
#include "export/signature_store.h"
#include "fake_signature_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace sig;

// Registering both types lets them be QTest data columns and be read with QFETCH.
Q_DECLARE_METATYPE(sig::EntryProblem)
Q_DECLARE_METATYPE(sig::SignatureFileError)

namespace {

// Only the face and slant are set, so two calls with the same name and slant give equal art for
// the comparisons.
TypedSignature typed(const QString &name, double slant = 0.0)
{
    Design design;
    design.face = QStringLiteral("Long Cang");
    design.slant = slant;
    return {name, design};
}

Drawing drawing()
{
    Drawing d;
    d.strokes.push_back({{{10, 10, 0, 0.5}, {200, 100, 40, 0.9}}, 6});
    return d;
}

// Fixed UTC instants a minute apart; a larger minute is later, which the ordering and saved-time
// checks rely on.
QDateTime at(int minute)
{
    return QDateTime(QDate(2026, 12, 12), QTime(10, minute), Qt::UTC);
}

// True only if the file opened and every byte was written; used to plant files the store did not
// write.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A linear search by file name; the pointer points into the given vector and is valid only while
// that vector lives unchanged, which is why the tests look entries up again after each list().
const StoreEntry *entryNamed(const std::vector<StoreEntry> &entries, const QString &fileName)
{
    for (const StoreEntry &entry : entries)
        if (entry.fileName == fileName)
            return &entry;
    return nullptr;
}

} // namespace

class TestSignatureStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldSaveListReplaceAndRemove()
    {
        QTemporaryDir dir;
        // The folder does not exist yet: listing it yields nothing, and save must create it.
        SignatureStore store(dir.path() + QStringLiteral("/not/yet"));
        QVERIFY(store.list().empty());
        const StoreResult first = store.save(QStringLiteral("王羲之"), typed(QStringLiteral("王羲之")), at(1));
        QVERIFY(first.done());
        // The file name is the title's stem plus ".signature.json".
        QCOMPARE(first.fileName, QStringLiteral("王羲之.signature.json"));
        const StoreResult second = store.save(QStringLiteral("手写"), drawing(), at(2));
        QVERIFY(second.done());
        // Setting the first file's modification time back makes it the older one by file time too,
        // so the newest-first order holds whichever of the two times list() sorts by.
        QFile older(store.folder() + QLatin1Char('/') + first.fileName);
        QVERIFY(older.open(QIODevice::ReadWrite));
        QVERIFY(older.setFileTime(at(1), QFileDevice::FileModificationTime));
        older.close();

        std::vector<StoreEntry> entries = store.list();
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[0].fileName, second.fileName); // newest first
        QCOMPARE(entries[0].title, QStringLiteral("手写"));
        QVERIFY(entries[0].signature->art == SignatureArt(drawing()));
        QCOMPARE(entries[1].title, QStringLiteral("王羲之"));
        QVERIFY(entries[1].signature->art == SignatureArt(typed(QStringLiteral("王羲之"))));
        // The saved time comes from the file's contents, not from its modification time set above.
        QCOMPARE(entries[1].signature->saved, at(1));

        // replace keeps the entry's file name, which is why the changed entry is found again under
        // first.fileName, and it writes the new saved time.
        QVERIFY(store.replace(entries[1], typed(QStringLiteral("王羲之"), 12.0), at(3)).done());
        entries = store.list();
        const StoreEntry *changed = entryNamed(entries, first.fileName);
        QVERIFY(changed != nullptr && changed->readable());
        QCOMPARE(changed->title, QStringLiteral("王羲之"));
        QVERIFY(changed->signature->art == SignatureArt(typed(QStringLiteral("王羲之"), 12.0)));
        QCOMPARE(changed->signature->saved, at(3));

        QVERIFY(store.remove(*changed).done());
        entries = store.list();
        QCOMPARE(entries.size(), std::size_t(1));
        QCOMPARE(entries[0].fileName, second.fileName);
        // remove deletes the file itself, not just the entry.
        QVERIFY(!QFile::exists(store.folder() + QLatin1Char('/') + first.fileName));
    }

    // Two saves under one title are two files; so is a title that becomes a taken name, and a file of
    // the user's own under that name is never replaced.
    void shouldNeverOverwrite()
    {
        QTemporaryDir dir;
        SignatureStore store(dir.path());
        // The user's own file already holds the name that "a/b" maps to, so every save must pick a
        // numbered name past it.
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("a_b.signature.json")), "mine"));
        const StoreResult one = store.save(QStringLiteral("a/b"), typed(QStringLiteral("甲")));
        const StoreResult two = store.save(QStringLiteral("a/b"), typed(QStringLiteral("乙")));
        const StoreResult three = store.save(QStringLiteral("a:b"), typed(QStringLiteral("丙")));
        QVERIFY(one.done() && two.done() && three.done());
        // Numbering starts at -2 and goes up one per taken name; "a:b" maps to the same stem and
        // so takes the next number.
        QCOMPARE(one.fileName, QStringLiteral("a_b-2.signature.json"));
        QCOMPARE(two.fileName, QStringLiteral("a_b-3.signature.json"));
        QCOMPARE(three.fileName, QStringLiteral("a_b-4.signature.json"));
        QFile mine(dir.filePath(QStringLiteral("a_b.signature.json")));
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("mine"));
        int titled = 0;
        // Each true adds 1. The user's "mine" file is unreadable and is not counted, so only the
        // two saves titled "a/b" remain, the title in each file kept as typed.
        for (const StoreEntry &entry : store.list())
            titled += entry.readable() && entry.title == QStringLiteral("a/b");
        QCOMPARE(titled, 2);
    }

    void shouldNameFilesSafely_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stem");
        QTest::newRow("plain") << QStringLiteral("Wang Xizhi") << QStringLiteral("Wang Xizhi");
        // Path separators and the characters Windows reserves become '_'; leading dots are dropped
        // so no file is hidden; an empty or all-dot title falls back to "签名".
        QTest::newRow("separators") << QStringLiteral("a/b\\c:d*e?f\"g<h>i|j") << QStringLiteral("a_b_c_d_e_f_g_h_i_j");
        QTest::newRow("hidden") << QStringLiteral("..secret") << QStringLiteral("secret");
        QTest::newRow("controls") << QStringLiteral("a\u0001b\u202Ec") << QStringLiteral("a_b_c");
        QTest::newRow("empty") << QString() << QStringLiteral("签名");
        QTest::newRow("dots only") << QStringLiteral("..") << QStringLiteral("签名");
        // The expected stems fit a cap of about 150 UTF-8 bytes that never splits a character: 50
        // × 3 bytes = 150 for this row, while for the next 37 × 4 = 148 fits and 38 × 4 = 152
        // would not.
        QTest::newRow("long") << QString(100, QChar(0x738B)) << QString(50, QChar(0x738B));
        QTest::newRow("long, astral") << QString::fromUcs4(std::u32string(60, U'𠀀').c_str()) << QString::fromUcs4(std::u32string(37, U'𠀀').c_str());
    }
    void shouldNameFilesSafely()
    {
        QFETCH(QString, title);
        QFETCH(QString, stem);
        // The stem function and save must agree, while the title in the file keeps its unchanged
        // form.
        QCOMPARE(signatureFileStem(title), stem);
        QTemporaryDir dir;
        SignatureStore store(dir.path());
        const StoreResult saved = store.save(title, drawing());
        QVERIFY(saved.done());
        QCOMPARE(saved.fileName, stem + QStringLiteral(".signature.json"));
        QCOMPARE(store.list().at(0).title, title);
    }

    // Each bad file is listed with its reason, the good ones beside them intact.
    void shouldListBadFilesAsUnreadable_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<EntryProblem>("problem");
        QTest::addColumn<SignatureFileError>("content");
        using P = EntryProblem;
        using C = SignatureFileError;
        QTest::newRow("truncated") << QStringLiteral("truncated.signature.json") << P::BadContent << C::Truncated;
        QTest::newRow("garbage") << QStringLiteral("garbage.signature.json") << P::BadContent << C::NotJson;
        QTest::newRow("empty") << QStringLiteral("empty.signature.json") << P::BadContent << C::Empty;
        // An oversized file is refused before decoding, so the entry's problem is TooLarge and
        // there is no content error.
        QTest::newRow("50 MB") << QStringLiteral("huge.signature.json") << P::TooLarge << C::None;
        QTest::newRow("later version") << QStringLiteral("later.signature.json") << P::BadContent << C::LaterVersion;
        QTest::newRow("a folder") << QStringLiteral("folder.signature.json") << P::NotRegularFile << C::None;
        QTest::newRow("a FIFO") << QStringLiteral("fifo.signature.json") << P::NotRegularFile << C::None;
        // This name is the one badFolder gives the fake disk, and it must be reported as
        // CannotRead with EACCES.
        QTest::newRow("unreadable") << QStringLiteral("secret.signature.json") << P::CannotRead << C::None;
    }
    void shouldListBadFilesAsUnreadable()
    {
        QFETCH(QString, fileName);
        QFETCH(EntryProblem, problem);
        QFETCH(SignatureFileError, content);
        QTemporaryDir dir;
        auto store = badFolder(dir);
        const std::vector<StoreEntry> entries = store->list();
        // Ten entries: the two good files and the eight bad ones of the rows, none skipped.
        QCOMPARE(entries.size(), std::size_t(10));
        const StoreEntry *bad = entryNamed(entries, fileName);
        QVERIFY(bad != nullptr);
        QVERIFY(!bad->readable());
        QVERIFY(!bad->signature.has_value());
        QCOMPARE(bad->problem, problem);
        QCOMPARE(bad->content, content);
        // With no readable title, the file name minus the 15 characters of ".signature.json"
        // stands in.
        QCOMPARE(bad->title, fileName.chopped(15));
        if (problem == EntryProblem::CannotRead)
            QCOMPARE(bad->systemError, EACCES);
        if (content == SignatureFileError::LaterVersion)
            QCOMPARE(bad->version, 2);
        for (const char *good : {"good.signature.json", "drawn.signature.json"}) {
            const StoreEntry *entry = entryNamed(entries, QString::fromLatin1(good));
            QVERIFY(entry != nullptr && entry->readable());
        }
        QVERIFY(entryNamed(entries, QStringLiteral("good.signature.json"))->signature->art == SignatureArt(typed(QStringLiteral("王羲之"))));
        QVERIFY(entryNamed(entries, QStringLiteral("drawn.signature.json"))->signature->art == SignatureArt(drawing()));

        // Never replaced: neither as listed, nor once a good file has gone bad since it was listed.
        // (A FIFO is never opened here: reading one would wait for a writer.)
        const QString path = dir.filePath(fileName);
        // Bytes are read only from a regular file: a FIFO would block waiting for a writer, and a
        // folder has none.
        const QByteArray before = QFileInfo(path).isFile() ? bytesOf(path) : QByteArray();
        const StoreResult refused = store->replace(*bad, drawing());
        QVERIFY(refused.refusedUnreadable);
        QVERIFY(!refused.done());
        QCOMPARE(QFileInfo(path).isFile() ? bytesOf(path) : QByteArray(), before);
        // The folder must still be a folder after the refused replace; no other row leaves a
        // folder at the path.
        QCOMPARE(QFileInfo(path).isDir(), problem == EntryProblem::NotRegularFile && fileName.startsWith(QLatin1String("folder")));
    }

    void shouldRefuseToReplaceAFileThatWentBad()
    {
        QTemporaryDir dir;
        SignatureStore store(dir.path());
        QVERIFY(store.save(QStringLiteral("好"), drawing()).done());
        const StoreEntry listed = store.list().at(0);
        QVERIFY(listed.readable());
        // The file becomes unreadable after it was listed as readable; replace must check the file
        // as it is now, not trust the listed entry, and must leave these bytes alone.
        QVERIFY(writeBytes(dir.filePath(listed.fileName), "{\"format\""));
        QVERIFY(store.replace(listed, typed(QStringLiteral("王"))).refusedUnreadable);
        QCOMPARE(bytesOf(dir.filePath(listed.fileName)), QByteArray("{\"format\""));
    }

    // Deleting is the user's explicit choice: allowed for an unreadable file too.
    void shouldRemoveAnUnreadableFile()
    {
        QTemporaryDir dir;
        SignatureStore store(dir.path());
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("cut.signature.json")), "{\"fo"));
        const std::vector<StoreEntry> entries = store.list();
        QCOMPARE(entries.size(), std::size_t(1));
        // Removing is allowed even when the file cannot be read.
        QVERIFY(store.remove(entries[0]).done());
        QVERIFY(store.list().empty());
    }

    // Only the store's own files are listed: not hidden ones (a writer's temporary file), not others.
    void shouldListOnlySignatureFiles()
    {
        QTemporaryDir dir;
        SignatureStore store(dir.path());
        // A writer's temporary file, a hidden name, another suffix, and a name that is only the
        // suffix (which also starts with a dot) must all be left out of the list.
        QVERIFY(writeBytes(dir.filePath(QStringLiteral(".x.signature.json.signature-designer-tmp-1")), "x"));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral(".hidden.signature.json")), "x"));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral("notes.txt")), "x"));
        QVERIFY(writeBytes(dir.filePath(QStringLiteral(".signature.json")), "x"));
        QVERIFY(store.list().empty());
    }

private:
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        // "(none)" when the file cannot be opened, so a missing file does not compare equal to an
        // empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    }

    static std::unique_ptr<SignatureStore> badFolder(const QTemporaryDir &dir)
    {
        // The fake disk is given the name secret.signature.json, whose entry the rows expect as
        // CannotRead even though its bytes are those of a good file.
        auto store = std::make_unique<SignatureStore>(
            dir.path(), std::make_unique<FakeSignatureDisk>(QSet<QString>{QStringLiteral("secret.signature.json")}));
        const QByteArray good = encodeSignatureFile({QStringLiteral("王羲之"), at(1), typed(QStringLiteral("王羲之"))});
        const auto write = [&](const char *name, const QByteArray &bytes) {
            if (!writeBytes(dir.filePath(QString::fromLatin1(name)), bytes))
                qFatal("cannot write %s", name);
        };
        write("good.signature.json", good);
        write("drawn.signature.json", encodeSignatureFile({QStringLiteral("手写"), at(2), drawing()}));
        // Dropping the last 20 bytes leaves JSON that stops early, which the reader reports as
        // Truncated.
        write("truncated.signature.json", good.left(good.size() - 20));
        // The explicit length keeps the leading NUL byte.
        write("garbage.signature.json", QByteArray("\x00\xff\xfe garbage", 11));
        write("empty.signature.json", QByteArray());
        // Fifty MiB of spaces in front of a valid file: its contents would parse, so only the size
        // check can refuse it.
        write("huge.signature.json", QByteArray(50 * 1024 * 1024, ' ') + good);
        // A version above the one the reader knows, reported back as 2.
        write("later.signature.json", QByteArray(good).replace("\"version\":1", "\"version\":2"));
        write("secret.signature.json", good);
        // A folder bearing the suffix must be listed as NotRegularFile, not skipped.
        QDir(dir.path()).mkdir(QStringLiteral("folder.signature.json"));
        // A POSIX named pipe with owner-only permissions; failing to make it aborts the whole
        // test.
        if (::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo.signature.json"))).constData(), 0600) != 0)
            qFatal("cannot make a FIFO");
        return store;
    }
};

// No GUI application is needed to run these tests.
QTEST_GUILESS_MAIN(TestSignatureStore)
#include "tst_signature_store.moc"
