#include "fonts/fontconfig_cache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <utime.h>

using namespace sig;

// Fonts registered from fontconfig's cache of their folder: the toolkit must find them by family and
// draw from their files, the cache must be kept only where we say, and a folder that changed must be
// read again rather than served from an old cache.
class TestFontconfigCache : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    QString fonts() const { return m_home.filePath(QStringLiteral("fonts")); }
    QString cache() const { return m_home.filePath(QStringLiteral("cache/fontconfig")); }

    static bool copyFont(const QString &file, const QString &folder)
    {
        return QFile::copy(QStringLiteral(SIGNATURE_FONTS "/") + file, QDir(folder).filePath(file));
    }

    // fontconfig names a folder's cache file after the MD5 of the folder's path.
    static QStringList cacheFilesOf(const QString &folder, const QString &cacheFolder)
    {
        const QByteArray md5 =
            QCryptographicHash::hash(QFile::encodeName(QFileInfo(folder).canonicalFilePath()), QCryptographicHash::Md5)
                .toHex();
        return QDir(cacheFolder).entryList({QString::fromLatin1(md5) + QStringLiteral("-*")}, QDir::Files);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkpath(fonts()));
        for (const char *file : {"GreatVibes-Regular.ttf", "AlexBrush-Regular.ttf", "DancingScript-Regular.ttf"})
            QVERIFY(copyFont(QString::fromLatin1(file), fonts()));
    }

    // First: the toolkit reads the font list once, at the first question about a font.
    void shouldListOnlyTheFilesNamedAndDrawFromThem()
    {
        const QStringList added = addFontsFromFolderCache(
            fonts(), {QStringLiteral("GreatVibes-Regular.ttf"), QStringLiteral("AlexBrush-Regular.ttf")}, cache());
        QCOMPARE(QSet<QString>(added.begin(), added.end()),
                 QSet<QString>({QStringLiteral("GreatVibes-Regular.ttf"), QStringLiteral("AlexBrush-Regular.ttf")}));
        const QStringList families = QFontDatabase::families();
        QVERIFY(families.contains(QStringLiteral("Great Vibes")));
        QVERIFY(families.contains(QStringLiteral("Alex Brush")));
        QVERIFY(!families.contains(QStringLiteral("Dancing Script")));
        QFont font(QStringLiteral("Great Vibes"));
        font.setPixelSize(40);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Great Vibes"));
        QVERIFY(QFontMetrics(font).inFontUcs4(U'W'));
    }

    void shouldKeepTheCacheOnlyInTheFolderGiven()
    {
        QCOMPARE(cacheFilesOf(fonts(), cache()).size(), 1);
        // fontconfig's own cache folders, the system's first: root may write there.
        const QStringList folders{
            QStringLiteral("/var/cache/fontconfig"), QDir::home().filePath(QStringLiteral(".cache/fontconfig")),
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/fontconfig")};
        for (const QString &folder : folders)
            QVERIFY2(cacheFilesOf(fonts(), folder).isEmpty(), qPrintable(folder));
    }

    void shouldReadAFolderAgainWhenItChanged()
    {
        QVERIFY(copyFont(QStringLiteral("Allura-Regular.ttf"), fonts()));
        // A later time than the cache's, whatever the file system's time resolution.
        struct stat status = {};
        QVERIFY(stat(QFile::encodeName(fonts()).constData(), &status) == 0);
        const utimbuf later{status.st_atime, status.st_mtime + 10};
        QVERIFY(utime(QFile::encodeName(fonts()).constData(), &later) == 0);
        const QStringList added = addFontsFromFolderCache(fonts(), {QStringLiteral("Allura-Regular.ttf")}, cache());
        QCOMPARE(added, QStringList{QStringLiteral("Allura-Regular.ttf")});
        QCOMPARE(cacheFilesOf(fonts(), cache()).size(), 1);
    }

    // A file overwritten in place leaves its folder's time as it was, which is all fontconfig checks.
    void shouldReadAFileOverwrittenInPlace()
    {
        const QString file = QDir(fonts()).filePath(QStringLiteral("AlexBrush-Regular.ttf"));
        QFile target(file);
        QFile other(QStringLiteral(SIGNATURE_FONTS "/Corinthia-Regular.ttf"));
        QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Truncate) && other.open(QIODevice::ReadOnly));
        QVERIFY(target.write(other.readAll()) > 0);
        target.close();
        struct stat status = {};
        QVERIFY(stat(QFile::encodeName(file).constData(), &status) == 0);
        const utimbuf later{status.st_atime, status.st_mtime + 20};
        QVERIFY(utime(QFile::encodeName(file).constData(), &later) == 0);
        QCOMPARE(addFontsFromFolderCache(fonts(), {QStringLiteral("AlexBrush-Regular.ttf")}, cache()),
                 QStringList{QStringLiteral("AlexBrush-Regular.ttf")});
        // The pattern added last for that file names the family now in it.
        FcFontSet *application = FcConfigGetFonts(nullptr, FcSetApplication);
        QVERIFY(application != nullptr);
        QString family;
        for (int k = 0; k < application->nfont; ++k) {
            FcChar8 *path = nullptr;
            FcChar8 *name = nullptr;
            if (FcPatternGetString(application->fonts[k], FC_FILE, 0, &path) == FcResultMatch &&
                QFile::decodeName(reinterpret_cast<const char *>(path))
                    .endsWith(QStringLiteral("/AlexBrush-Regular.ttf")) &&
                FcPatternGetString(application->fonts[k], FC_FAMILY, 0, &name) == FcResultMatch)
                family = QString::fromUtf8(reinterpret_cast<const char *>(name));
        }
        QCOMPARE(family, QStringLiteral("Corinthia"));
    }

    void shouldAddNothingWhereNoCacheCanBeKept()
    {
        const QString file = m_home.filePath(QStringLiteral("a-file"));
        QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        QVERIFY(addFontsFromFolderCache(fonts(), {QStringLiteral("DancingScript-Regular.ttf")},
                                        file + QStringLiteral("/fc"))
                    .isEmpty());
        QVERIFY(addFontsFromFolderCache(m_home.filePath(QStringLiteral("no-such-folder")),
                                        {QStringLiteral("DancingScript-Regular.ttf")}, cache())
                    .isEmpty());
    }
};

QTEST_MAIN(TestFontconfigCache)
#include "tst_fontconfig_cache.moc"
