#pragma once

#include "model/fatal_report.h"

#include <QString>

#include <new>
#include <stdexcept>
#include <vector>

namespace sig {

// A growable list with 1-based indexes whose every read is checked. Running out of memory while it
// grows is reported with the number of bytes that were asked for. Failures go to the report the list
// was made with, which ends the program.
template <typename T>
class TileList
{
public:
    explicit TileList(FatalReport &report)
        : m_report(&report)
    {}

    qint32 count() const { return static_cast<qint32>(m_items.size()); }

    const T &item(qint64 index) const
    {
        checkItemIndex(index, count(), *m_report);
        return m_items[static_cast<std::size_t>(index - 1)];
    }

    // Replaces an item, with the same checks as a read.
    void setItem(qint64 index, T value)
    {
        checkItemIndex(index, count(), *m_report);
        m_items[static_cast<std::size_t>(index - 1)] = std::move(value);
    }

    void append(T value)
    {
        if (m_items.size() == m_items.capacity()) {
            const std::size_t wanted = m_items.empty() ? 8 : m_items.size() * 2;
            try {
                m_items.reserve(wanted);
            } catch (const std::bad_alloc &) {
                m_report->FatalRuntimeError(0, allocationFailureMessage(static_cast<qint64>(wanted * sizeof(T))));
            } catch (const std::length_error &) {
                m_report->FatalRuntimeError(0, allocationFailureMessage(static_cast<qint64>(wanted * sizeof(T))));
            }
        }
        m_items.push_back(std::move(value));
    }

private:
    FatalReport *m_report;
    std::vector<T> m_items;
};

// A text item of a list. A null QString is an item without text, which reads as the empty text.
using TileText = QString;

} // namespace sig
