// --list-faces: the gallery's faces for a name, one a line, as the real program prints them.
#include "cli_fixture.h"
#include "fonts/face_kinds.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace sig;

namespace {

struct FaceLine
{
    QString family;
    QString kind;
    QString file;
    QString licence;
};

QList<FaceLine> faceLines(const QByteArray &out)
{
    QList<FaceLine> lines;
    const QStringList text = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : text) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 4)
            qFatal("not four tab-separated fields: %s", qUtf8Printable(line));
        lines.append({fields.at(0), fields.at(1), fields.at(2), fields.at(3)});
    }
    return lines;
}

QStringList familiesOf(const QList<FaceLine> &lines)
{
    QStringList families;
    for (const FaceLine &line : lines)
        families.append(line.family);
    return families;
}

QString bundledFile(const CatalogueFace &face)
{
    return QDir(QStringLiteral(SIGNATURE_FONTS_DIR)).filePath(QString::fromLatin1(face.file));
}

// The line a bundled face must have.
bool isBundledLine(const FaceLine &line)
{
    const CatalogueFace *face = catalogueFace(line.family);
    return face != nullptr && line.kind == kindWord(face->kind) && line.file == bundledFile(*face) &&
           line.licence == QStringLiteral("OFL-1.1");
}

// An installed family's line: kind "other", licence unknown, and its file, when one is named, there.
bool isInstalledLine(const FaceLine &line)
{
    return catalogueFace(line.family) == nullptr && line.kind == QStringLiteral("other") &&
           line.licence == QStringLiteral("unknown") && (line.file.isEmpty() || QFileInfo(line.file).isFile());
}

} // namespace

class TestCliListFaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldListEveryBundledFaceWithoutAName()
    {
        const CliRun run = runCli({QStringLiteral("--list-faces")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        const QList<FaceLine> lines = faceLines(run.out);
        QStringList expected;
        for (const CatalogueFace &face : catalogueFaces())
            expected.append(QString::fromLatin1(face.family));
        QCOMPARE(familiesOf(lines), expected);
        for (const FaceLine &line : lines)
            QVERIFY2(isBundledLine(line), qPrintable(line.family + u'\t' + line.kind + u'\t' + line.file));
    }

    // The installed program finds its fonts as "bin/../share/…": the list names each file by its clean path.
    void shouldNameTheBundledFilesByTheirCleanPath()
    {
        const QString roundabout = QStringLiteral(SIGNATURE_FONTS_DIR "/../fonts");
        const CliRun run = runCli({QStringLiteral("--list-faces")}, QDir::currentPath(), {},
                                  {{QStringLiteral("SIGNATURE_FONTS_DIR"), roundabout}});
        QCOMPARE(run.status, 0);
        const QList<FaceLine> lines = faceLines(run.out);
        QCOMPARE(lines.size(), qsizetype(catalogueFaces().size()));
        for (const FaceLine &line : lines)
            QVERIFY2(isBundledLine(line), qPrintable(line.file));
    }

    // A character only one bundled face has: that face, then only installed families.
    void shouldListTheFacesThatDrawTheChineseName()
    {
        const CliRun run =
            runCli({QStringLiteral("--list-faces"), QStringLiteral("--chinese"), QStringLiteral("劉德華")});
        QCOMPARE(run.status, 0);
        const QList<FaceLine> lines = faceLines(run.out);
        QVERIFY(lines.size() >= 2);
        QCOMPARE(lines.first().family, QStringLiteral("LXGW WenKai TC"));
        QVERIFY(isBundledLine(lines.first()));
        for (const FaceLine &line : lines.mid(1))
            QVERIFY2(isInstalledLine(line), qPrintable(line.family + u'\t' + line.kind + u'\t' + line.file));
        QVERIFY(familiesOf(lines).contains(QStringLiteral("Noto Serif CJK SC")));
    }

    // Both names: the faces for the Chinese one, then those for the English one not listed already.
    void shouldListTheChineseNamesFacesThenTheEnglishNames()
    {
        const CliRun run =
            runCli({QStringLiteral("--list-faces"), QStringLiteral("--chinese"), QStringLiteral("王羲之"),
                    QStringLiteral("--english"), QStringLiteral("Wang Xizhi")});
        QCOMPARE(run.status, 0);
        const QList<FaceLine> lines = faceLines(run.out);
        const QStringList families = familiesOf(lines);
        QCOMPARE(QSet<QString>(families.begin(), families.end()).size(), families.size());
        QStringList chinese;
        QStringList latin;
        for (const CatalogueFace &face : catalogueFaces())
            (face.script == FaceScript::Chinese ? chinese : latin).append(QString::fromLatin1(face.family));
        QCOMPARE(families.mid(0, chinese.size()), chinese);
        const qsizetype firstLatin = families.indexOf(latin.first());
        QVERIFY(firstLatin > chinese.size()); // after the installed families that draw 王羲之
        QCOMPARE(families.mid(firstLatin, latin.size()), latin);
        for (const FaceLine &line : lines)
            QVERIFY2(isBundledLine(line) || isInstalledLine(line), qPrintable(line.family));
    }

    void shouldRefuseOptionsThatDrawNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        const QString list = QStringLiteral("--list-faces");
        QTest::newRow("an output") << QStringList{list, QStringLiteral("-o"), QStringLiteral("sheet.bmp")};
        QTest::newRow("a batch") << QStringList{list, QStringLiteral("--batch"), QStringLiteral("names.csv"),
                                                QStringLiteral("--output-dir"), QStringLiteral("out")};
        QTest::newRow("a tile") << QStringList{list, QStringLiteral("--tile"), QStringLiteral("2")};
    }
    void shouldRefuseOptionsThatDrawNothing()
    {
        QFETCH(QStringList, arguments);
        const CliRun run = runCli(arguments, QDir::tempPath());
        QCOMPARE(run.status, 2);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.errLines().value(0),
                 QStringLiteral("signature-designer: --list-faces goes only with --chinese and --english"));
    }

    // A bundled face the start does not load is a family for --face like the tiles' own: drawn as its file.
    void shouldDrawATileInABundledFaceByItsFamily()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = QDir(QStringLiteral(SIGNATURE_FONTS_DIR)).filePath(QStringLiteral("Allura-Regular.ttf"));
        const QStringList common = {QStringLiteral("--chinese"),  QStringLiteral("王羲之"), QStringLiteral("--english"),
                                    QStringLiteral("Wang Xizhi"), QStringLiteral("--tile"), QStringLiteral("5")};
        const CliRun byFamily = runCli(common + QStringList{QStringLiteral("--face"), QStringLiteral("5=Allura"),
                                                            QStringLiteral("-o"), QStringLiteral("family.png")},
                                       folder.path());
        QCOMPARE(byFamily.err, QString());
        QCOMPARE(byFamily.status, 0);
        const CliRun byFile = runCli(common + QStringList{QStringLiteral("--face"), QStringLiteral("5=") + file,
                                                          QStringLiteral("-o"), QStringLiteral("file.png")},
                                     folder.path());
        QCOMPARE(byFile.status, 0);
        const CliRun standIn =
            runCli(common + QStringList{QStringLiteral("-o"), QStringLiteral("own.png")}, folder.path());
        QCOMPARE(standIn.status, 0);
        const QByteArray drawn = fileBytes(folder.filePath(QStringLiteral("family.png")));
        QVERIFY(!drawn.isEmpty());
        QCOMPARE(drawn, fileBytes(folder.filePath(QStringLiteral("file.png"))));
        QVERIFY(drawn != fileBytes(folder.filePath(QStringLiteral("own.png"))));
    }

    // 㐀 is in none of the tiles' Chinese faces: the sheet is drawn after the faces are loaded again as the
    // window loads them, and tile 5 keeps the bundled face chosen by its family.
    void shouldKeepABundledFaceChosenByItsFamilyWhenAnotherTileFallsBack()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = QDir(QStringLiteral(SIGNATURE_FONTS_DIR)).filePath(QStringLiteral("Allura-Regular.ttf"));
        const QStringList names = {QStringLiteral("--chinese"), QStringLiteral("王㐀"), QStringLiteral("--english"),
                                   QStringLiteral("Wang Xizhi")};
        for (const QString &face : {QStringLiteral("Allura"), file}) {
            const QString output = face == file ? QStringLiteral("file.bmp") : QStringLiteral("family.bmp");
            const CliRun run = runCli(names + QStringList{QStringLiteral("--face"), QStringLiteral("5=") + face,
                                                          QStringLiteral("-o"), output},
                                      folder.path());
            QCOMPARE(run.err, QString());
            QCOMPARE(run.status, 0);
        }
        const QByteArray drawn = fileBytes(folder.filePath(QStringLiteral("family.bmp")));
        QCOMPARE(drawn.size(), 324054);
        QVERIFY(drawn == fileBytes(folder.filePath(QStringLiteral("file.bmp"))));
    }

    void shouldBeInTheHelp()
    {
        const CliRun help = runCli({QStringLiteral("--help")});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.contains("--list-faces"));
    }
};

QTEST_MAIN(TestCliListFaces)
#include "tst_cli_list_faces.moc"
