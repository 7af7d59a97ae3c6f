// The catalogue of bundled signature faces and the gallery's list of the faces that draw a name.
#include "fonts/face_catalogue.h"
#include "fonts/face_kinds.h"
#include "fonts/font_file.h"
#include "fonts/gallery.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRawFont>
#include <QTest>

using namespace sig;

namespace {

QStringList names(std::initializer_list<const char *> list)
{
    QStringList all;
    for (const char *name : list)
        all.append(QString::fromUtf8(name));
    return all;
}

QStringList familiesOf(const QList<GalleryFace> &faces)
{
    QStringList families;
    for (const GalleryFace &face : faces)
        families.append(face.family);
    return families;
}

QList<GalleryFace> bundledPart(const QList<GalleryFace> &faces)
{
    QList<GalleryFace> bundled;
    for (const GalleryFace &face : faces)
        if (face.bundled)
            bundled.append(face);
    return bundled;
}

// Read from the file itself, not through the font system the gallery asks.
bool fileDraws(const QString &file, const QString &name)
{
    return coversText(QRawFont(file, 24), name);
}

} // namespace

class TestFaceCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // As the window starts: the tiles' faces first, the rest when the catalogue is first asked for.
        QVERIFY(installTileFaces() >= 7);
    }

    void shouldBundleAtLeast24FacesEachWithAKindAndItsLicence()
    {
        QVERIFY2(catalogueFaces().size() >= 24, qPrintable(QString::number(catalogueFaces().size())));
        const QDir fonts(QStringLiteral(SIGNATURE_FONTS));
        QStringList families;
        for (const CatalogueFace &face : catalogueFaces()) {
            const QString family = QString::fromLatin1(face.family);
            families.append(family);
            QVERIFY2(fonts.exists(QString::fromLatin1(face.file)), face.file);
            QCOMPARE(QRawFont(fonts.filePath(QString::fromLatin1(face.file)), 24).familyName(), family);
            QFile licence(fonts.filePath(licenceFileOf(face)));
            QVERIFY2(licence.open(QIODevice::ReadOnly), qPrintable(licence.fileName()));
            QVERIFY(licence.readAll().contains("SIL Open Font License, Version 1.1"));
            QCOMPARE(QString::fromLatin1(face.licence), QStringLiteral("OFL-1.1"));
            QVERIFY(face.kind != FaceKind::Other);
            QCOMPARE(scriptOf(face.kind), std::optional<FaceScript>(face.script));
        }
        families.removeDuplicates();
        QCOMPARE(families.size(), qsizetype(catalogueFaces().size()));
        const QList<GalleryFace> bundled = bundledGalleryFaces();
        QCOMPARE(familiesOf(bundled), families);
        for (const GalleryFace &face : bundled) {
            QVERIFY2(QFontDatabase::hasFamily(face.family), qPrintable(face.family));
            QVERIFY(face.bundled);
            QCOMPARE(face.licence, QStringLiteral("OFL-1.1"));
            QCOMPARE(QFileInfo(face.file).dir().canonicalPath(), fonts.canonicalPath());
        }
    }

    void shouldNameEveryKindForTheWindowAndTheCommandLine()
    {
        QStringList labels;
        QStringList words;
        for (const FaceKind kind : faceKinds()) {
            labels.append(kindLabel(kind));
            words.append(kindWord(kind));
            QCOMPARE(kindFromWord(kindWord(kind).toUpper()), std::optional<FaceKind>(kind));
        }
        QCOMPARE(labels.mid(0, 5), (QStringList{QStringLiteral("草书"), QStringLiteral("行书"), QStringLiteral("楷书"),
                                                QStringLiteral("艺术"), QStringLiteral("篆隶")}));
        QCOMPARE(words, (QStringList{QStringLiteral("cao"), QStringLiteral("xing"), QStringLiteral("kai"),
                                     QStringLiteral("art"), QStringLiteral("zhuanli"), QStringLiteral("script"),
                                     QStringLiteral("handwriting"), QStringLiteral("other")}));
        QCOMPARE(kindFromWord(QStringLiteral("seal")), std::nullopt);
        QCOMPARE(otherFacesHeading(), QStringLiteral("其他已安装字体"));
    }

    void shouldFilterTheFacesByKind_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("families");
        QTest::newRow("cao") << QStringLiteral("cao") << names({"Liu Jian Mao Cao"});
        QTest::newRow("xing") << QStringLiteral("xing") << names({"Long Cang", "Zhi Mang Xing"});
        QTest::newRow("kai") << QStringLiteral("kai") << names({"Ma Shan Zheng", "LXGW WenKai TC"});
        QTest::newRow("art") << QStringLiteral("art") << names({"ZCOOL KuaiLe"});
        QTest::newRow("zhuanli") << QStringLiteral("zhuanli") << names({"ZCOOL XiaoWei"});
        QTest::newRow("script") << QStringLiteral("script")
                                << names({"Great Vibes", "Allura", "Alex Brush", "Pinyon Script", "Parisienne",
                                          "Sacramento", "Herr Von Muellerhoff", "Mr De Haviland", "Corinthia",
                                          "Ephesis", "Birthstone", "Italianno"});
        QTest::newRow("handwriting") << QStringLiteral("handwriting")
                                     << names({"Dancing Script", "Ms Madi", "Cedarville Cursive", "Marck Script",
                                               "Caveat"});
        QTest::newRow("other: no bundled face") << QStringLiteral("other") << names({});
    }
    void shouldFilterTheFacesByKind()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, families);
        const std::optional<FaceKind> kind = kindFromWord(word);
        QVERIFY(kind);
        const QList<GalleryFace> ofKind = facesOfKind(bundledGalleryFaces(), *kind);
        QCOMPARE(familiesOf(ofKind), families);
        for (const GalleryFace &face : ofKind)
            QCOMPARE(face.kind, *kind);
    }

    void shouldOfferTheKindsOfTheListedFaces()
    {
        QCOMPARE(kindsIn(bundledGalleryFaces()),
                 (QList<FaceKind>{FaceKind::Cao, FaceKind::Xing, FaceKind::Kai, FaceKind::Art, FaceKind::Zhuanli,
                                  FaceKind::Script, FaceKind::Handwriting}));
        const QList<GalleryFace> latin = galleryFaces(QStringLiteral("Kaʿba"));
        QCOMPARE(kindsIn(bundledPart(latin)), QList<FaceKind>{FaceKind::Script});
        QCOMPARE(kindsIn({}), QList<FaceKind>{});
    }

    // A character that only one bundled face has (found in their character maps): the name lists that
    // face alone of the bundled ones; installed families follow only where they draw it too.
    void shouldListOnlyTheFacesThatDrawEveryCharacter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("bundled");
        QTest::newRow("traditional characters only LXGW WenKai TC has")
            << QStringLiteral("劉 德華") << names({"LXGW WenKai TC"});
        QTest::newRow("U+02BF, which only Great Vibes has") << QStringLiteral("Kaʿba") << names({"Great Vibes"});
        QTest::newRow("a character no face has") << QStringLiteral("王\U0001FAE8") << names({});
    }
    void shouldListOnlyTheFacesThatDrawEveryCharacter()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, bundled);
        const QList<GalleryFace> faces = galleryFaces(name);
        QCOMPARE(familiesOf(bundledPart(faces)), bundled);
        for (const GalleryFace &face : faces) {
            QVERIFY2(coversText(QRawFont::fromFont(QFont(face.family)), name), qPrintable(face.family));
            if (face.bundled)
                QVERIFY2(fileDraws(face.file, name), qPrintable(face.family));
        }
    }

    // White space is drawn by every face: nothing narrows the list, the bundled faces first.
    void shouldListEveryFaceForAnEmptyName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("white space") << QStringLiteral(" \t\u3000 ");
    }
    void shouldListEveryFaceForAnEmptyName()
    {
        QFETCH(QString, name);
        const QList<GalleryFace> faces = galleryFaces(name);
        const QList<GalleryFace> bundled = bundledGalleryFaces();
        QCOMPARE(faces.mid(0, bundled.size()), bundled);
        QVERIFY(faces.size() > bundled.size()); // the installed families follow
        QCOMPARE(faces, galleryFaces(QString()));
    }

    // A romanised name: every Latin face first, then the Chinese faces whose own Latin glyphs draw it,
    // then the installed families, none of them a bundled one again.
    void shouldListTheLatinFacesFirstForARomanisedName()
    {
        const QString name = QStringLiteral("Alexander Hamilton");
        const QList<GalleryFace> faces = galleryFaces(name);
        QStringList latin;
        QStringList chinese;
        for (const CatalogueFace &face : catalogueFaces()) {
            const QString file = QDir(QStringLiteral(SIGNATURE_FONTS)).filePath(QString::fromLatin1(face.file));
            if (face.script == FaceScript::Latin)
                latin.append(QString::fromLatin1(face.family));
            else if (fileDraws(file, name))
                chinese.append(QString::fromLatin1(face.family));
        }
        QVERIFY(!chinese.isEmpty());
        QCOMPARE(familiesOf(bundledPart(faces)), latin + chinese);
        QCOMPARE(familiesOf(faces.mid(0, latin.size() + chinese.size())), latin + chinese);
        for (const GalleryFace &face : faces.mid(latin.size() + chinese.size())) {
            QVERIFY(!face.bundled);
            QCOMPARE(face.kind, FaceKind::Other);
            QCOMPARE(face.licence, QString());
            QVERIFY2(catalogueFace(face.family) == nullptr, qPrintable(face.family));
        }
    }

    void shouldListNoLatinFaceForAChineseName()
    {
        const QList<GalleryFace> faces = bundledPart(galleryFaces(QStringLiteral("王羲之")));
        QCOMPARE(familiesOf(faces), (names({"ZCOOL XiaoWei", "Liu Jian Mao Cao", "Long Cang", "Zhi Mang Xing",
                                            "Ma Shan Zheng", "LXGW WenKai TC", "ZCOOL KuaiLe"})));
    }

    // An installed family names the file it comes from: fontconfig's, or the file the program added.
    void shouldNameTheFileOfAnInstalledFamily()
    {
        const QList<GalleryFace> faces = galleryFaces(QStringLiteral("王羲之"));
        const auto serif = std::find_if(faces.begin(), faces.end(), [](const GalleryFace &face) {
            return face.family == QStringLiteral("Noto Serif CJK SC");
        });
        QVERIFY(serif != faces.end());
        QVERIFY2(serif->file.startsWith(QStringLiteral("/usr/share/fonts/")), qPrintable(serif->file));
        QVERIFY(QFileInfo(serif->file).isFile());
        QCOMPARE(installedFontFile(QStringLiteral("No Such Family At All")), QString());
    }

    // A bundled face chosen in the font dialog keeps its file, so that the next start, which registers
    // only the tiles' faces, finds it.
    void shouldKnowTheFileOfABundledFaceForTheNextStart()
    {
        bundledGalleryFaces();
        QCOMPARE(QFileInfo(fontFileHolding(QStringLiteral("Allura"))).fileName(), QStringLiteral("Allura-Regular.ttf"));
        QCOMPARE(fontFileHolding(QStringLiteral("Great Vibes")), QString()); // registered at start
    }
};

QTEST_MAIN(TestFaceCatalogue)
#include "tst_face_catalogue.moc"
