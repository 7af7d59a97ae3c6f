/*
 * Returns a shaped layout for each (face, name) pair, making and storing one when it is missing.
 * Once the cache reaches its limit, it first evicts its least recently used entries.
 */
#include "ui/studio_layouts.h"

#include <algorithm>
#include <vector>

namespace sig {

std::shared_ptr<const NameLayout> LayoutCache::layout(const QString &name, const QString &face)
{
    // A family name holds no line break, so the key cannot be made by two different pairs.
    const QString key = face + QLatin1Char('\n') + name;
    auto found = m_entries.find(key);
    if (found != m_entries.end()) {
        found->used = ++m_clock;
        return found->layout;
    }
    if (m_entries.size() >= m_limit) {
        std::vector<quint64> ages;
        ages.reserve(std::size_t(m_entries.size()));
        for (const Entry &entry : std::as_const(m_entries))
            ages.push_back(entry.used);
        // Each hit and insert takes a new clock value, so the stamps are distinct. nth_element
        // finds the median without a full sort, and every entry stamped at or below it goes. For
        // example, stamps 1–512 give median 257, so 257 entries go.
        std::nth_element(ages.begin(), ages.begin() + std::ptrdiff_t(ages.size() / 2), ages.end());
        const quint64 median = ages[ages.size() / 2];
        m_entries.removeIf([median](const QHash<QString, Entry>::iterator it) { return it->used <= median; });
    }
    auto made = std::make_shared<const NameLayout>(name, face);
    ++m_shaped;
    m_entries.insert(key, {made, ++m_clock});
    return made;
}

} // namespace sig
