#include "cli/csv_reader.h"

#include <QIODevice>

#include <algorithm>

namespace sig {

namespace {

constexpr qint64 kChunk = 64 * 1024;

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t';
}

// Takes off the end of `field` a UTF-8 character that the cap cut short, so that a long field of
// valid text stays valid text (and is reported as too long, not as bad UTF-8).
void dropCutCharacter(QByteArray &field)
{
    qsizetype start = field.size() - 1;
    while (start >= 0 && field.size() - start < 4 && (static_cast<uchar>(field[start]) & 0xC0) == 0x80)
        --start;
    if (start < 0)
        return;
    const uchar lead = static_cast<uchar>(field[start]);
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (field.size() - start < length)
        field.truncate(start);
}

} // namespace

bool CsvRecord::isBlank() const
{
    for (const QByteArray &field : fields) {
        for (char c : field) {
            if (!isBlankByte(c))
                return false;
        }
    }
    return !unterminated && !oversized && !tooManyFields;
}

CsvReader::CsvReader(QIODevice &device)
    : m_device(device)
{}

bool CsvReader::fill()
{
    if (m_ended)
        return false;
    m_buffer.resize(kChunk);
    const qint64 got = m_device.read(m_buffer.data(), kChunk);
    m_buffer.resize(std::max<qint64>(got, 0));
    m_pos = 0;
    if (got <= 0) {
        if (got < 0)
            m_error = m_device.errorString();
        m_ended = true;
        return false;
    }
    if (!m_started) {
        m_started = true;
        if (m_buffer.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
        if (m_pos >= m_buffer.size())
            return fill();
    }
    return true;
}

int CsvReader::peek()
{
    if (m_pos >= m_buffer.size() && !fill())
        return -1;
    return static_cast<unsigned char>(m_buffer[m_pos]);
}

int CsvReader::take()
{
    const int c = peek();
    if (c >= 0)
        ++m_pos;
    return c;
}

void CsvReader::append(QByteArray &field, CsvRecord &record, char c)
{
    if (m_fieldCut)
        return;
    if (field.size() < kMaxFieldBytes) {
        field.append(c);
        return;
    }
    m_fieldCut = true;
    dropCutCharacter(field);
    if (!record.oversized)
        record.oversizedField = record.fields.size() + 1;
    record.oversized = true;
}

// A field is complete: kept while the record has room for it.
void CsvReader::endField(QByteArray &field, CsvRecord &record)
{
    if (record.fields.size() < kMaxFields)
        record.fields.append(field);
    else
        record.tooManyFields = true;
    field.clear();
    m_fieldCut = false;
}

// After the opening quote: up to the closing one, a doubled quote standing for one.
void CsvReader::readQuoted(QByteArray &field, CsvRecord &record)
{
    for (;;) {
        const int c = take();
        if (c < 0) {
            record.unterminated = true;
            return;
        }
        if (c == '"') {
            if (peek() != '"')
                return;
            take();
        } else if (c == '\n' || (c == '\r' && peek() != '\n')) {
            ++m_line;
        }
        append(field, record, static_cast<char>(c));
    }
}

bool CsvReader::next(CsvRecord &record)
{
    record = CsvRecord{};
    record.line = m_line;
    if (peek() < 0)
        return false;
    QByteArray field;
    bool fieldStart = true;
    m_fieldCut = false;
    for (;;) {
        const int c = take();
        if (c < 0 || c == '\n' || c == '\r') {
            if (c == '\r' && peek() == '\n')
                take();
            if (c >= 0)
                ++m_line;
            endField(field, record);
            return true;
        }
        if (c == ',') {
            endField(field, record);
            fieldStart = true;
            continue;
        }
        if (c == '"' && fieldStart)
            readQuoted(field, record);
        else
            append(field, record, static_cast<char>(c));
        fieldStart = false;
    }
}

} // namespace sig
