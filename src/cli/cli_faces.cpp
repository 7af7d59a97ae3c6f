#include "cli/cli_faces.h"

#include "cli/messages.h"
#include "fonts/face_catalogue.h"
#include "fonts/font_record.h"
#include "render/tile_canvas.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QRawFont>

#include <cstdio>

namespace sig {

namespace {

// The font files chosen with --face, in the order they were loaded.
QStringList &userFontFiles()
{
    static QStringList files;
    return files;
}

QString compactFamily(const QString &family)
{
    QString compact = family;
    compact.remove(QLatin1Char(' '));
    return compact.toCaseFolded();
}

// The bundled files are named after their family without spaces ("LiuJianMaoCao-Regular.ttf"), so
// the file a family needs is known without opening every file.
QString bundledFileFor(const QString &family, const QStringList &bundled)
{
    for (const QString &file : bundled) {
        if (QFileInfo(file).completeBaseName().section(QLatin1Char('-'), 0, 0).toCaseFolded() == compactFamily(family))
            return file;
    }
    return {};
}

// Loads the bundled file of a family the window would find among the bundled fonts.
bool provideBundled(const QString &family, const QStringList &bundled, QStringList &loaded)
{
    const QString file = bundledFileFor(family, bundled);
    if (file.isEmpty() || loaded.contains(file) || registeredFromCache(QFileInfo(file).fileName()))
        return false;
    loaded.append(file);
    return QFontDatabase::addApplicationFont(file) >= 0;
}

// A bundled face beyond the tiles' own, chosen by its family, is loaded again with the --face files
// when the faces are reset to the window's (which loads only the tiles' own).
void keepBundledChoice(const QStringList &loaded)
{
    QStringList tileFiles;
    for (const BundledFace &face : bundledFaces())
        tileFiles.append(QString::fromLatin1(face.file));
    for (const QString &file : loaded)
        if (!tileFiles.contains(QFileInfo(file).fileName()) && !userFontFiles().contains(file))
            userFontFiles().append(file);
}

// A tile read out of range is a fault of this program, never of its input.
class InternalFault final : public FatalReport
{
protected:
    void end(qint32 code, const QString &) override
    {
        const QByteArray line = (internalErrorLine(code) + u'\n').toUtf8();
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
        std::fflush(nullptr);
        std::_Exit(1);
    }
};

FatalReport &internalFault()
{
    static InternalFault report; // holds nothing: one is as good as another
    return report;
}

// Follows the tile's drawing calls without drawing: checks each text against the face it is written in.
class CoverageCanvas : public TileCanvas
{
public:
    explicit CoverageCanvas(double scale)
        : m_size(scaledTileSize(scale))
        , m_dpi(kBaseDpi * scale)
    {}

    bool covered() const { return m_covered; }

    int Width() const override { return m_size.width(); }
    int Height() const override { return m_size.height(); }
    void setBackColor(Color) override {}
    void setTextColor(Color) override {}
    void setFontFaceName(const QString &name) override { m_record.faceName = storedFaceName(name); }
    void setFontSize(qint64 points) override { m_record.emPixels = pointsToPixels(points, m_dpi); }
    void setFontBold(bool bold) override { m_record.bold = bold; }
    void Clear() override {}
    int TextWidth(const QString &) const override { return 0; }
    int TextHeight(const QString &) const override { return 0; }
    void fillInk(const QPainterPath &, double, const QString &text) override { WriteAt(0, 0, text); }
    void WriteAt(int, int, const QString &text) override
    {
        if (text.isEmpty())
            return;
        const QRawFont face = QRawFont::fromFont(fontFromRecord(m_record, 1));
        for (char32_t code : text.toUcs4()) {
            if (!face.supportsCharacter(code))
                m_covered = false;
        }
    }

private:
    QSize m_size;
    double m_dpi;
    FontRecord m_record;
    bool m_covered = true;
};

struct ChosenFace
{
    TileFaceChoice choice;
    QByteArray fileBytes; // the file's, when the choice was a file
    QString error;
};

// A --face or --design-face value: a font file, loaded (and loaded again whenever the fonts are
// loaded as the window loads them), or a family the font system has.
ChosenFace chooseFace(const QString &value, const FamilyProvider &provide, const QStringList &loaded)
{
    if (!namesAFontFile(value)) {
        if (!installedFamilyFor(value, provide))
            return {{}, {}, QStringLiteral("no font family \u201c%1\u201d is installed").arg(value)};
        keepBundledChoice(loaded);
        return {{value, {}}, {}, {}};
    }
    const FontFileBytes file = readFontFileBytes(value);
    const int id = file.error.isEmpty() ? QFontDatabase::addApplicationFont(value) : -1;
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        const QString unreadable = QStringLiteral("%1 is not a font file that can be read").arg(value);
        return {{}, {}, file.error.isEmpty() ? unreadable : file.error};
    }
    userFontFiles().append(value);
    return {{families.first(), value}, file.bytes, {}};
}

} // namespace

QString internalErrorLine(qint32 code)
{
    QString what;
    switch (code) {
    case 0: what = QStringLiteral("out of memory"); break;
    case 1: what = QStringLiteral("a list read beyond its last item"); break;
    case 4: what = QStringLiteral("a list read below its first item"); break;
    default: what = QStringLiteral("a fault of this program"); break;
    }
    return QStringLiteral("signature-designer: internal error %1: %2").arg(code).arg(what);
}

TileFaces chooseTileFaces(const QList<FaceOption> &choices, const QString &designFace)
{
    TileFaces result{std::make_unique<TileSet>(internalFault()), {}, {}, {}};
    TileSet &tiles = *result.faces;
    tiles.copyDefaultLists();
    installFaceSubstitutions(); // a requested face (方正小篆体) is a family through its substitutes
    const QStringList bundled = bundledFontFiles();
    QStringList loaded;
    const FamilyProvider provide = [&](const QString &family) { return provideBundled(family, bundled, loaded); };
    for (const FaceOption &choice : choices) {
        const ChosenFace face = chooseFace(choice.familyOrFile, provide, loaded);
        if (!face.error.isEmpty()) {
            result.error = face.error;
            return result;
        }
        tiles.chooseFace(choice.tile, face.choice);
        result.check.add(choice.tile, face.choice.family, face.fileBytes);
    }
    if (!designFace.isEmpty()) {
        const ChosenFace face = chooseFace(designFace, provide, loaded);
        result.error = face.error;
        if (!face.error.isEmpty())
            return result;
        result.designFace = face.choice;
        result.check.addDesignFace(face.choice.family, face.fileBytes);
    }
    return result;
}

QList<TileJob> outputJobs(const TileSet &faces, int tile, const QString &chinese, const QString &english)
{
    QList<TileJob> jobs;
    for (int k = 1; k <= faces.TileCaptions().count(); ++k) {
        if (tile == 0 || tile == k)
            jobs.append(faces.job(k, chinese, english));
    }
    return jobs;
}

bool installFacesFor(const QList<TileJob> &jobs)
{
    installFaceSubstitutions();
    const QStringList bundled = bundledFontFiles();
    QStringList loaded;
    const FamilyProvider provide = [&](const QString &family) { return provideBundled(family, bundled, loaded); };
    QStringList faces{defaultFaceName()}; // the captions'
    for (const TileJob &job : jobs)
        faces.append(job.face);
    for (const QString &face : faces) {
        if (!installedFamilyFor(face, provide)) {
            resetToWindowFaces();
            return false;
        }
    }
    return true;
}

void resetToWindowFaces()
{
    removeAllRegisteredFaces();
    forgetInstalledFamilies();
    loadTileFaces();
    for (const QString &file : userFontFiles())
        QFontDatabase::addApplicationFont(file);
}

void loadWindowFaces()
{
    loadTileFaces();
    reportMissingBundledFiles();
}

void reportMissingBundledFiles()
{
    const QStringList &missing = missingBundledFiles();
    if (missing.isEmpty())
        return;
    printError(QStringLiteral("the bundled font files %1 are missing (looked for in %2); the tiles that use "
                              "them are drawn in other fonts")
                   .arg(missing.join(QStringLiteral(", ")), bundledFontFolders().join(QStringLiteral(", "))));
}

bool drawnWithoutFallback(const TileJob &job, bool inverted, double scale)
{
    CoverageCanvas canvas(scale);
    renderTile(canvas, job, inverted, scale);
    return canvas.covered();
}

} // namespace sig
