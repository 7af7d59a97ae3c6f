#include "cli/face_checks.h"

#include "cli/write_failure_text.h"
#include "export/file_io.h"
#include "fonts/font_checks.h"
#include "fonts/font_file.h"
#include "model/tile_set.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sig {

namespace {

constexpr int kCheckPixels = 36; // the size a Chinese name is drawn at on a tile at scale 1

quint32 bigEndian(const QByteArray &bytes, qint64 at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

quint32 tag(const char (&text)[5])
{
    return quint32(uchar(text[0])) << 24 | quint32(uchar(text[1])) << 16 | quint32(uchar(text[2])) << 8 |
           quint32(uchar(text[3]));
}

// The end of the last table of the font whose table directory starts at `at`.
qint64 sfntEnd(const QByteArray &bytes, qint64 at)
{
    const qint64 size = bytes.size();
    if (at + 12 > size)
        return at + 12;
    const qint64 directoryEnd = at + 12 + 16 * qint64(bigEndian(bytes, at + 4, 2));
    if (directoryEnd > size)
        return directoryEnd;
    qint64 end = directoryEnd;
    for (qint64 entry = at + 12; entry < directoryEnd; entry += 16)
        end = std::max(end, qint64(bigEndian(bytes, entry + 8, 4)) + qint64(bigEndian(bytes, entry + 12, 4)));
    return end;
}

qint64 collectionEnd(const QByteArray &bytes)
{
    if (bytes.size() < 12)
        return 12;
    const qint64 headerEnd = 12 + 4 * qint64(bigEndian(bytes, 8, 4));
    if (headerEnd > bytes.size())
        return headerEnd;
    qint64 end = headerEnd;
    for (qint64 entry = 12; entry < headerEnd; entry += 4)
        end = std::max(end, sfntEnd(bytes, bigEndian(bytes, entry, 4)));
    return end;
}

// WOFF: a 44-byte header that records the file's length, and a directory of 20-byte entries.
qint64 woffEnd(const QByteArray &bytes)
{
    if (bytes.size() < 44)
        return 44;
    const qint64 directoryEnd = 44 + 20 * qint64(bigEndian(bytes, 12, 2));
    if (directoryEnd > bytes.size())
        return directoryEnd;
    qint64 end = std::max<qint64>(directoryEnd, bigEndian(bytes, 8, 4));
    for (qint64 entry = 44; entry < directoryEnd; entry += 20)
        end = std::max(end, qint64(bigEndian(bytes, entry + 4, 4)) + qint64(bigEndian(bytes, entry + 8, 4)));
    return end;
}

// The bytes of `path` when it is a regular file of a font's size, else why not. Anything else (a
// folder, a FIFO, a device) is never opened for reading.
QString readRegularFile(const QString &path, QByteArray &bytes)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(encoded.constData(), &info) != 0)
        return QStringLiteral("cannot read %1: %2").arg(path, systemErrorInEnglish(errno));
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("%1 is not a regular file").arg(path);
    if (info.st_size == 0)
        return QStringLiteral("%1 is empty, not a font file").arg(path);
    if (info.st_size > kMaxFontFileBytes)
        return QStringLiteral("%1 is larger than a font file can be here (64 MB)").arg(path);
    // Opened without waiting, and looked at again once open: what was a file a moment ago may be a
    // FIFO now, and reading one would wait for a writer that never comes.
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return QStringLiteral("cannot read %1: %2").arg(path, systemErrorInEnglish(errno));
    QString problem;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFontFileBytes)
        problem = QStringLiteral("%1 is not a regular file").arg(path);
    else if (const int error = readAll(fd, bytes); error != 0)
        problem = QStringLiteral("cannot read %1: %2").arg(path, systemErrorInEnglish(error));
    ::close(fd);
    return problem;
}

QRawFont rawFontOf(const QString &family, const QByteArray &fileBytes)
{
    if (!fileBytes.isEmpty())
        return QRawFont(fileBytes, kCheckPixels);
    QFont font(family);
    font.setPixelSize(kCheckPixels);
    font.setStyleStrategy(QFont::NoFontMerging); // its own glyphs, not those of a fallback
    return QRawFont::fromFont(font);
}

// Characters nothing is drawn for in any face: blanks, joiners, marks that sit on a neighbour.
bool drawsNothingByNature(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing: return true;
    default: return false;
    }
}

// The characters of `name` that `font` has no glyph for, each once; those drawn with nothing in any face
// (blanks, joiners, marks that sit on a neighbour) are not asked for.
QString missingCharacters(const QRawFont &font, const QString &name)
{
    QString missing;
    for (const char32_t c : name.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (!drawsNothingByNature(c) && !font.supportsCharacter(c) && !missing.contains(one))
            missing += one;
    }
    return missing;
}

} // namespace

bool namesAFontFile(const QString &value)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(value).constData(), &info) == 0 || value.contains(QLatin1Char('/')))
        return true;
    static const QStringList suffixes{QStringLiteral("ttf"), QStringLiteral("otf"),  QStringLiteral("ttc"),
                                      QStringLiteral("otc"), QStringLiteral("woff"), QStringLiteral("woff2")};
    return suffixes.contains(QFileInfo(value).suffix(), Qt::CaseInsensitive);
}

FontFileBytes readFontFileBytes(const QString &path)
{
    QByteArray bytes;
    if (const QString problem = readRegularFile(path, bytes); !problem.isEmpty())
        return {{}, problem};
    if (declaredFontFileSize(bytes) > bytes.size())
        return {{}, QStringLiteral("%1 is a truncated font file: its tables run past its end").arg(path)};
    if (!QRawFont(bytes, kCheckPixels).isValid())
        return {{}, QStringLiteral("%1 is not a font file that can be read").arg(path)};
    return {bytes, {}};
}

qint64 declaredFontFileSize(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return 0;
    const quint32 signature = bigEndian(bytes, 0, 4);
    if (signature == 0x00010000 || signature == tag("true") || signature == tag("OTTO") || signature == tag("typ1"))
        return sfntEnd(bytes, 0);
    if (signature == tag("ttcf"))
        return collectionEnd(bytes);
    if (signature == tag("wOFF"))
        return woffEnd(bytes);
    if (signature == tag("wOF2"))
        return bytes.size() < 12 ? 12 : qint64(bigEndian(bytes, 8, 4));
    return 0;
}

void ChosenFaceCheck::add(int tile, const QString &family, const QByteArray &fileBytes)
{
    m_faces.removeIf([tile](const Face &face) { return face.tile == tile; });
    m_faces.append({tile, family, rawFontOf(family, fileBytes)});
}

namespace {

// Why `font` cannot show `name`; `whose` names the choice ("tile 2's face", "the design's face").
QString faceProblem(const QString &whose, const QString &family, const QRawFont &font, const QString &name)
{
    if (const QString missing = missingCharacters(font, name); !missing.isEmpty())
        return QStringLiteral("%1 \u201c%2\u201d has no glyph for \u201c%3\u201d").arg(whose, family, missing);
    if (const QString blank = blankCharacters(font, name); !blank.isEmpty())
        return QStringLiteral("%1 \u201c%2\u201d draws nothing for \u201c%3\u201d: its font file is damaged")
            .arg(whose, family, blank);
    return {};
}

} // namespace

QString ChosenFaceCheck::problem(const TileSet &faces, int tile, const QString &chinese, const QString &english) const
{
    for (const Face &face : m_faces) {
        if (tile != 0 && tile != face.tile)
            continue;
        const QString name = faces.job(face.tile, chinese, english).name;
        const QString whose = QStringLiteral("tile %1's face").arg(face.tile);
        if (const QString found = faceProblem(whose, face.family, face.font, name); !found.isEmpty())
            return found;
    }
    return {};
}

void ChosenFaceCheck::addDesignFace(const QString &family, const QByteArray &fileBytes)
{
    m_designFace = Face{0, family, rawFontOf(family, fileBytes)};
}

QString ChosenFaceCheck::designProblem(const QString &name, int tile) const
{
    const auto chosen =
        std::find_if(m_faces.begin(), m_faces.end(), [tile](const Face &face) { return face.tile == tile; });
    const Face *face = m_designFace ? &*m_designFace : chosen != m_faces.end() ? &*chosen : nullptr;
    if (face == nullptr)
        return {};
    return faceProblem(QStringLiteral("the design's face"), face->family, face->font, name);
}

} // namespace sig
