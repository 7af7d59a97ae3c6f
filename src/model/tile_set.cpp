#include "model/tile_set.h"

#include "model/tile_catalogue.h"

#include <string>

namespace sig {

namespace {

TileList<TileText> copyOf(const std::array<const char16_t *, 6> &constants, FatalReport &report)
{
    TileList<TileText> list(report);
    for (const char16_t *text : constants)
        list.append(copyText(text, report));
    return list;
}

} // namespace

TileJob tileJob(int k, const QString &caption, const QString &face, const QString &chinese, const QString &english)
{
    const bool latin = tileScript(k) == TileScript::Latin;
    return TileJob{caption, face, latin ? english : chinese, latin, true, false, std::nullopt};
}

TileText copyText(const char16_t *text, FatalReport &report)
{
    if (text == nullptr)
        return {};
    const auto length = static_cast<qsizetype>(std::char_traits<char16_t>::length(text));
    try {
        // Built from the characters, so the copy never shares storage with the constant.
        return QString(reinterpret_cast<const QChar *>(text), length);
    } catch (const std::bad_alloc &) {
        report.FatalRuntimeError(0, allocationFailureMessage((length + 1) * qint64(sizeof(char16_t))));
    }
}

TileSet::TileSet(FatalReport &report)
    : m_report(&report)
    , m_panels(report)
    , m_captions(report)
    , m_fonts(report)
{}

void TileSet::copyDefaultLists()
{
    m_fonts = copyOf(DefaultTileFonts, *m_report);
    m_captions = copyOf(DefaultTileCaptions, *m_report);
}

void TileSet::chooseFace(int tile, const TileFaceChoice &choice)
{
    if (choice.family.isEmpty()) {
        checkItemIndex(tile, qint64(DefaultTileFonts.size()), *m_report);
        m_fonts.setItem(tile, copyText(DefaultTileFonts.at(std::size_t(tile - 1)), *m_report));
        m_faces.remove(tile);
        return;
    }
    m_fonts.setItem(tile, choice.family);
    m_faces.insert(tile, choice);
}

TileFaceChoice TileSet::chosenFace(int tile) const
{
    return m_faces.value(tile);
}

bool TileSet::shrinksToFit(int tile) const
{
    return m_shrink.value(tile, false);
}

void TileSet::setShrinksToFit(int tile, bool on)
{
    m_shrink.insert(tile, on);
}

void TileSet::setDesign(int tile, const std::optional<Design> &design)
{
    checkItemIndex(tile, qint64(DefaultTileFonts.size()), *m_report);
    if (design)
        m_designs.insert(tile, clampedDesign(*design));
    else
        m_designs.remove(tile);
}

std::optional<Design> TileSet::design(int tile) const
{
    const auto found = m_designs.constFind(tile);
    if (found == m_designs.constEnd())
        return std::nullopt;
    return *found;
}

TileJob TileSet::job(int k, const QString &chinese, const QString &english) const
{
    TileJob result = tileJob(k, m_captions.item(k), m_fonts.item(k), chinese, english);
    result.shrinkToFit = shrinksToFit(k);
    result.design = design(k);
    if (result.design && result.design->face.isEmpty())
        result.design->face = result.face;
    return result;
}

TileJob TileSet::previewJob(int k) const
{
    return job(k, m_lastPreview.chinese, m_lastPreview.english);
}

} // namespace sig
