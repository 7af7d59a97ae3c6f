#include "model/seal.h"

#include <algorithm>
#include <cmath>

namespace sig {

namespace {

double clampedNumber(double value, double low, double high, double fallback)
{
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

bool isHan(char32_t c)
{
    return QChar::script(c) == QChar::Script_Han;
}

bool leftOut(char32_t c)
{
    return QChar::isSpace(c) || c == U'\u00B7' || c == U'\u30FB' || c == U'\u2022';
}

} // namespace

Seal clampedSeal(const Seal &seal)
{
    const Seal defaults;
    Seal out = seal;
    out.sizeMm = clampedNumber(seal.sizeMm, kMinSealMm, kMaxSealMm, defaults.sizeMm);
    out.dpi = clampedNumber(seal.dpi, kMinSealDpi, kMaxSealDpi, defaults.dpi);
    out.border = clampedNumber(seal.border, kMinSealBorder, kMaxSealBorder, defaults.border);
    out.colour |= 0xFF000000u; // a seal's ink is never see-through
    return out;
}

SealText sealText(const QString &name)
{
    SealText text;
    for (const char32_t c : name.toUcs4()) {
        if (leftOut(c))
            continue;
        if (!isHan(c)) {
            text = {{}, SealTextError::NotChinese, QString::fromUcs4(&c, 1)};
            return text;
        }
        text.characters.append(QString::fromUcs4(&c, 1));
    }
    if (text.characters.isEmpty())
        text.error = SealTextError::NoChinese;
    else if (text.characters.size() > kMaxSealName)
        text = {{}, SealTextError::TooMany, {}};
    return text;
}

QStringList sealCharacters(const QStringList &nameCharacters, SealSuffix suffix)
{
    QStringList carved = nameCharacters;
    switch (suffix) {
    case SealSuffix::None:
        if (carved.size() == 3)
            carved.append(QStringLiteral("印"));
        break;
    case SealSuffix::Yin: carved.append(QStringLiteral("印")); break;
    case SealSuffix::ZhiYin: carved.append({QStringLiteral("之"), QStringLiteral("印")}); break;
    }
    return carved;
}

std::vector<int> sealColumns(int cells)
{
    switch (cells) {
    case 0: return {};
    case 1: return {1};
    case 2: return {1, 1};
    case 3: return {1, 2};
    case 4: return {2, 2};
    default: break;
    }
    const int columns = (cells + 2) / 3;
    std::vector<int> counts(std::size_t(columns), cells / columns);
    for (int i = 0; i < cells % columns; ++i)
        ++counts[std::size_t(i)]; // the right columns, read first, take the extra characters
    return counts;
}

SealLayout sealLayout(const QStringList &characters, SealShape shape)
{
    SealLayout layout;
    const int count = int(characters.size());
    if (shape != SealShape::Square && count >= 5) {
        // Along the rim, centred on the top and read clockwise; the wider the name, the more of the
        // circle it takes, never all of it, so that its start and end stay apart.
        layout.rim = true;
        const double span = std::min(300.0, 45.0 * count);
        const double step = span / count;
        for (int i = 0; i < count; ++i)
            layout.cells.push_back({characters[i], {}, -span / 2.0 + step * (i + 0.5)});
        return layout;
    }
    const std::vector<int> columns = sealColumns(count);
    const double width = columns.empty() ? 1.0 : 1.0 / double(columns.size());
    int next = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const double left = 1.0 - width * double(c + 1); // the first column is the rightmost
        const double height = 1.0 / columns[c];
        for (int r = 0; r < columns[c]; ++r, ++next)
            layout.cells.push_back({characters[next], QRectF(left, height * r, width, height), 0.0});
    }
    return layout;
}

} // namespace sig
