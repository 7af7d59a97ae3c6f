#pragma once

// Font files made from others for tests: a TrueType file under another family name, or with every glyph
// emptied. Checksums are left as they were; the font system does not read them.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <utility>

// Where the table record of `tag` starts in a TrueType file (after a 12-byte header, 16 bytes each: tag,
// checksum, offset, length), or -1.
inline qsizetype tableRecord(const QByteArray &font, const char *tag)
{
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    for (int i = 0; i < tables; ++i) {
        const qsizetype at = 12 + 16 * qsizetype(i);
        if (font.mid(at, 4) == QByteArray(tag))
            return at;
    }
    return -1;
}

// `font` with a name table of its own naming the family `family`, appended and pointed at.
inline QByteArray renamedFont(QByteArray font, const QString &family)
{
    const QList<std::pair<quint16, QString>> names = {
        {1, family}, {2, QStringLiteral("Regular")}, {4, family + QStringLiteral(" Regular")},
        {6, QString(family).remove(QLatin1Char(' ')) + QStringLiteral("-Regular")}};
    QByteArray records, strings;
    const auto put16 = [](QByteArray &into, quint16 value) {
        const quint16 big = qToBigEndian(value);
        into.append(reinterpret_cast<const char *>(&big), 2);
    };
    for (const auto &[id, text] : names) {
        QByteArray utf16;
        for (const QChar c : text)
            put16(utf16, c.unicode());
        for (const quint16 field : {quint16(3), quint16(1), quint16(0x409), id, quint16(utf16.size()), quint16(strings.size())})
            put16(records, field);
        strings += utf16;
    }
    QByteArray table;
    for (const quint16 field : {quint16(0), quint16(names.size()), quint16(6 + records.size())})
        put16(table, field);
    table += records + strings;
    while (font.size() % 4 != 0)
        font.append('\0');
    const qsizetype record = tableRecord(font, "name");
    qToBigEndian(quint32(font.size()), font.data() + record + 8);
    qToBigEndian(quint32(table.size()), font.data() + record + 12);
    return font + table;
}

// `font` with every glyph emptied (each entry of its glyph index points at nothing): a whole file whose
// characters are all mapped, and which draws none of them.
inline QByteArray blankedFont(QByteArray font)
{
    const qsizetype record = tableRecord(font, "loca");
    const quint32 offset = qFromBigEndian<quint32>(font.constData() + record + 8);
    const quint32 length = qFromBigEndian<quint32>(font.constData() + record + 12);
    std::fill(font.begin() + offset, font.begin() + offset + length, '\0');
    return font;
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
