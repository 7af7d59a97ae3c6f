#include "fonts/font_aliases.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace sig;

namespace {

bool listed(const QString &family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFontAliases : public QObject
{
    Q_OBJECT
    QTemporaryDir m_folder;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        // The kept answers go into this test's own cache folder.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_folder.filePath(QStringLiteral("cache"))));
    }

    // Whether a name stands for an installed family is what the toolkit itself answers.
    void shouldAnswerAsTheToolkitDoes_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("an installed family") << QStringLiteral("DejaVu Sans");
        QTest::newRow("a generic name fontconfig resolves") << QStringLiteral("sans-serif");
        QTest::newRow("a face no font bears") << QStringLiteral("方正小篆体");
        QTest::newRow("a name nothing knows") << QStringLiteral("No Such Family 12345");
        QTest::newRow("a metric alias") << QStringLiteral("Arial");
    }
    void shouldAnswerAsTheToolkitDoes()
    {
        QFETCH(QString, family);
        QCOMPARE(listed(familyAliasOf(family)), QFontDatabase::hasFamily(family));
    }

    void shouldKeepTheAnswersInTheCacheFolder()
    {
        const QString family = QStringLiteral("a face asked about here");
        const QString alias = familyAliasOf(family);
        const QString path =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/font-aliases");
        QVERIFY2(path.startsWith(m_folder.path()), qPrintable(path));
        QVERIFY(fileBytes(path).contains((family + QLatin1Char('\t') + alias + QLatin1Char('\n')).toUtf8()));
    }

    // Kept answers are read back only under the key they were asked under.
    void shouldReadBackOnlyUnderTheSameKey_data()
    {
        QTest::addColumn<QByteArray>("readKey");
        QTest::addColumn<bool>("found");
        QTest::newRow("the same key") << QByteArray("key-one") << true;
        QTest::newRow("the font system changed") << QByteArray("key-two") << false;
    }
    void shouldReadBackOnlyUnderTheSameKey()
    {
        QFETCH(QByteArray, readKey);
        QFETCH(bool, found);
        const QString path = m_folder.filePath(QStringLiteral("kept/font-aliases"));
        const KeptAliases written{"key-one", {{QStringLiteral("华文行楷"), QStringLiteral("AR PL UKai CN")},
                                              {QStringLiteral("宋体"), QStringLiteral("宋体")}}};
        QVERIFY(writeKeptAliases(path, written));
        const KeptAliases read = readKeptAliases(path, readKey);
        QCOMPARE(read.key, readKey);
        const QHash<QString, QString> expected = found ? written.byFamily : QHash<QString, QString>();
        QCOMPARE(read.byFamily, expected);
    }

    void shouldIgnoreAFileThatIsNotOneOfItsOwn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no key line") << QByteArray("华文行楷\tAR PL UKai CN\n");
        QTest::newRow("binary") << QByteArray("\x00\x01\x02key\n", 8);
        QTest::newRow("over a megabyte") << (QByteArray("key\n") + QByteArray("a\tb\n").repeated(300000));
    }
    void shouldIgnoreAFileThatIsNotOneOfItsOwn()
    {
        QFETCH(QByteArray, bytes);
        const QString path = m_folder.filePath(QStringLiteral("foreign"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        QVERIFY(readKeptAliases(path, "key").byFamily.isEmpty());
    }
};

QTEST_MAIN(TestFontAliases)
#include "tst_font_aliases.moc"
