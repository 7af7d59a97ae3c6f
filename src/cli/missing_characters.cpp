#include "cli/missing_characters.h"

#include "render/tile_renderer.h"

namespace sig {

namespace {

QString codePoints(const QList<char32_t> &characters)
{
    QStringList codes;
    for (const char32_t c : characters)
        codes.append(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper());
    return codes.join(QStringLiteral(", "));
}

} // namespace

QStringList missingCharacterLines(const QList<TileJob> &jobs, int tile)
{
    QList<QList<char32_t>> missingByJob;
    for (const TileJob &job : jobs)
        missingByJob.append(undrawableCharacters(job));
    return missingCharacterLines(missingByJob, tile);
}

QStringList missingCharacterLines(const QList<QList<char32_t>> &missingByJob, int tile)
{
    // The four Chinese tiles show one name, and so lack the same characters: they are named together.
    QList<QList<char32_t>> lacking;
    QList<QStringList> tiles;
    for (qsizetype i = 0; i < missingByJob.size(); ++i) {
        const QList<char32_t> &missing = missingByJob[i];
        if (missing.isEmpty())
            continue;
        const QString number = QString::number(tile == 0 ? i + 1 : tile);
        const qsizetype group = lacking.indexOf(missing);
        if (group < 0) {
            lacking.append(missing);
            tiles.append({number});
        } else {
            tiles[group].append(number);
        }
    }
    QStringList lines;
    for (qsizetype group = 0; group < lacking.size(); ++group)
        lines.append(QStringLiteral("%1 %2: no installed font can draw %3 (--allow-missing draws such characters as boxes)")
                         .arg(tiles[group].size() == 1 ? QStringLiteral("tile") : QStringLiteral("tiles"),
                              tiles[group].join(QStringLiteral(", ")), codePoints(lacking[group])));
    return lines;
}

} // namespace sig
