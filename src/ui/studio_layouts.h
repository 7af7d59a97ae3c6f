#pragma once

#include "render/design_shape.h"

#include <QHash>
#include <QString>

#include <memory>

namespace sig {

// The names the studio has shaped, one NameLayout per (name, face), so that changing a design's
// size, spacing, slant or weight, or drawing a card again, never shapes the name again. Bounded: the
// oldest half is dropped when it grows past its limit, as typing makes a new name at every key.
class LayoutCache
{
public:
    explicit LayoutCache(int limit = 512)
        : m_limit(limit)
    {
    }

    std::shared_ptr<const NameLayout> layout(const QString &name, const QString &face);
    int shapedCount() const { return m_shaped; } // how many layouts were made in all

private:
    struct Entry
    {
        std::shared_ptr<const NameLayout> layout;
        quint64 used = 0;
    };
    QHash<QString, Entry> m_entries;
    int m_limit;
    int m_shaped = 0;
    quint64 m_clock = 0;
};

} // namespace sig
