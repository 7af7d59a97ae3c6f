#pragma once

#include "render/text_run.h"

#include <QFontMetrics>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <array>

namespace sig {

// The pieces of a text run's rule that measuring, drawing and the missing-character check share: how a
// text splits into clusters, whether it is laid out whole, and which clusters the font system draws.

// What a text laid out whole shows for a character no font has: the white square, from whichever font
// has one. Such a text is shaped by the font system, so no box of our own can be placed inside it.
inline constexpr char32_t kWhiteSquare = 0x25A1;

int advanceOf(const QFontMetrics &metrics, QStringView cluster);

// Calls visit(cluster) for each grapheme cluster in order; stops when visit returns false.
template <typename Visit>
void forEachCluster(QStringView text, Visit visit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = finder.toNextBoundary();
        if (end <= start) // no further boundary: the rest is one cluster
            end = text.size();
        if (!visit(text.mid(start, end - start)))
            return;
        start = end;
    }
}

// Whether every UTF-16 unit of `text` is a cluster of its own.
bool isPlainBmpText(QStringView text);
// Whether `text` has right-to-left characters, and so is laid out whole.
bool needsFullLayout(QStringView text);

// Calls visit(c) for each character of `text`; a lone surrogate is the replacement character, as the font
// system draws it. Stops when visit returns false.
template <typename Visit>
void forEachCharacter(QStringView text, Visit visit)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c))
            c = QChar::ReplacementCharacter;
        if (!visit(c))
            return;
    }
}

// Which clusters the font system can draw. The character maps of the font and its fallbacks answer at
// once for almost every one; a cluster they find a character missing from is shaped to be sure (a lone
// surrogate, say, is drawn as the replacement character), once per distinct cluster of a run. `font`
// must outlive it.
class Coverage
{
public:
    explicit Coverage(const RunFont &font)
        : m_font(font)
    {}

    bool draws(QStringView cluster);
    // A name repeats its characters: each distinct one is looked up once.
    bool draws(char32_t c);
    // `text` with each character no font can draw replaced by the white square.
    QString visibleText(QStringView text);

private:
    bool shaped(const QString &cluster);

    // The last character seen in each of 256 slots answers without hashing.
    struct Recent
    {
        char32_t character = 0;
        bool known = false;
        bool drawn = false;
    };

    const RunFont &m_font;
    QHash<QString, bool> m_shaped;
    QHash<char32_t, bool> m_characters;
    std::array<Recent, 256> m_recent{};
};

} // namespace sig
