#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace sig {

// A name seal (印章) carved from the Chinese name: a plain value that the studio's page edits, the
// command line builds from its options and the renderer draws.
enum class SealShape { Square, Round, Oval };
// 朱文: red characters inside a red border on bare paper. 白文: the characters cut out of a red field.
enum class SealStyle { Zhu, Bai };
// What follows the name on the seal: nothing, 印, or 之印.
enum class SealSuffix { None, Yin, ZhiYin };

struct Seal
{
    SealShape shape = SealShape::Square;
    SealStyle style = SealStyle::Zhu;
    SealSuffix suffix = SealSuffix::None;
    double sizeMm = 20.0; // the square's side, the circle's diameter, the oval's height
    double dpi = 300.0;
    double border = 0.06; // the border's width as a share of the seal's width
    QString face;         // a family; empty: the face of tile 1 (篆体签)
    quint32 colour = 0xFFC0272Du;          // ARGB, seal red
    std::optional<quint32> wearSeed;       // 做旧: the seed of the worn edge and uneven ink; none: crisp
    friend bool operator==(const Seal &, const Seal &) = default;
};

inline constexpr double kMinSealMm = 5.0;
inline constexpr double kMaxSealMm = 100.0;
inline constexpr double kMinSealBorder = 0.01;
inline constexpr double kMaxSealBorder = 0.15;
inline constexpr double kMinSealDpi = 72.0;
inline constexpr double kMaxSealDpi = 1200.0;
inline constexpr double kSealSizesMm[] = {10, 12, 15, 18, 20, 25, 30, 40};
inline constexpr double kSealDpis[] = {150, 300, 600};
// An oval seal is this much as wide as it is high.
inline constexpr double kOvalAspect = 0.75;
// More characters than this make no seal a carver would cut (with 之印: twelve cells).
inline constexpr int kMaxSealName = 10;

// The seal with every number in its range (a NaN becomes the default).
Seal clampedSeal(const Seal &seal);

// The seal's characters from a Chinese name: its Han characters, white space and the name dot (·)
// left out. Refused (with nothing kept) when another character is in it, when there is no Han
// character, or when there are too many for a seal.
enum class SealTextError { None, NoChinese, NotChinese, TooMany };
struct SealText
{
    QStringList characters; // one string a character (a character outside the BMP is two units)
    SealTextError error = SealTextError::None;
    QString offending; // the first character refused, for NotChinese
};
SealText sealText(const QString &name);

// The characters carved, in reading order: the name's, then the suffix's. Three of the name's
// characters and no suffix take "印", so that they make a 2 × 2 grid as seals are carved.
QStringList sealCharacters(const QStringList &nameCharacters, SealSuffix suffix);

// Where each character goes. In a grid, `rect` is in the unit square of the seal's carved area
// (x to the right, y down); the columns read right to left and each column top to bottom. On the rim
// (round and oval seals of five cells or more), `angle` is where the character's centre stands, in
// degrees clockwise from the top, and the character stands with its top outwards.
struct SealCell
{
    QString text;
    QRectF rect;      // grid: the cell in the unit square
    double angle = 0; // rim: degrees clockwise from the top
};
struct SealLayout
{
    bool rim = false;
    std::vector<SealCell> cells;
};

// How many characters each column holds, right to left: 1 → [1]; 2 → [1, 1] side by side; 3 → [1, 2]
// (the first character tall in the right column); 4 → [2, 2]; then columns of at most three, the
// right ones fuller: 5 → [3, 2], 6 → [3, 3], 7 → [3, 2, 2] …
std::vector<int> sealColumns(int cells);
SealLayout sealLayout(const QStringList &characters, SealShape shape);

} // namespace sig
