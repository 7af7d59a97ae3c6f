#include "cli/design_output.h"

#include "cli/cli_faces.h"
#include "export/design_export.h"
#include "render/tile_renderer.h"

namespace sig {

namespace {

// The tile whose face a design takes when neither --design-face nor --tile names one: the running
// hand, the face the studio opens on.
constexpr int kDesignTile = 3;

QString codePoints(const QList<char32_t> &characters)
{
    QStringList codes;
    for (const char32_t c : characters)
        codes.append(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
    return codes.join(QStringLiteral(", "));
}

} // namespace

int designTile(const CliOptions &options)
{
    return options.tile == 0 ? kDesignTile : options.tile;
}

void applyShaping(TileSet &faces, const CliOptions &options)
{
    if (!options.shaping)
        return;
    for (int k = 1; k <= faces.TileCaptions().count(); ++k) {
        if (options.tile == 0 || options.tile == k)
            faces.setDesign(k, options.shaping);
    }
}

Design commandLineDesign(const CliOptions &options, const TileFaces &faces)
{
    Design design = options.shaping.value_or(Design{});
    if (faces.designFace.family.isEmpty()) {
        design.face = faces.faces->job(designTile(options), {}, {}).face;
        design.faceFile = faces.faces->chosenFace(designTile(options)).file;
    } else {
        design.face = faces.designFace.family;
        design.faceFile = faces.designFace.file;
    }
    if (options.exportOptions.ink)
        design.ink = options.exportOptions.ink->rgba();
    return clampedDesign(design);
}

QString missingDesignCharacters(const QString &name, const Design &design)
{
    // The design's face goes by the tiles' rules for a face name, so the tiles' check tells which
    // characters it cannot draw.
    TileJob job;
    job.face = design.face;
    job.name = name;
    const QList<char32_t> missing = undrawableCharacters(job);
    if (missing.isEmpty())
        return {};
    return QStringLiteral("the design's face \u201c%1\u201d: no installed font can draw %2 (--allow-missing writes "
                          "it anyway)")
        .arg(design.face, codePoints(missing));
}

DrawnOutput drawDesignOutput(const CliOptions &options, const TileFaces &faces, const QString &name)
{
    if (const QString problem = faces.check.designProblem(name, designTile(options)); !problem.isEmpty())
        return {{}, {problem}};
    // Drawn with the fonts loaded as the window (and so the studio) loads them: where a character
    // falls back to another font, which one depends on every font loaded.
    resetToWindowFaces();
    const Design design = commandLineDesign(options, faces);
    DrawnOutput drawn{designBytes(name, design, options.exportOptions), {}};
    reportMissingBundledFiles();
    if (!options.allowMissing) {
        if (const QString missing = missingDesignCharacters(name, design); !missing.isEmpty())
            drawn.problems.append(missing);
    }
    return drawn;
}

} // namespace sig
