#include "ui/preview_cache.h"

#include "export/file_writer.h"
#include "fonts/face_catalogue.h"
#include "fonts/font_system_stamps.h"
#include "model/tile_catalogue.h"
#include "ui/draw_panel.h"
#include "ui/main_window.h"
#include "ui/preview.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sig {

namespace {

// Changes whenever the layout of the file does, so that an older file is never misread.
constexpr quint32 kCacheMagic = 0x53494732; // "SIG2": pictures in the panels' own format
// The pictures are kept as the panels hold them, so that they come back exactly, and a picture read
// back becomes the panel's without another copy.
constexpr QImage::Format kKeptFormat = QImage::Format_RGB32;

struct KeptTile
{
    QString toolTip;
    QImage raster;
};

QString jobLine(const TileJob &job)
{
    return QStringList{job.caption, job.face, job.name, QString::number(int(job.english)),
                       QString::number(int(job.withCaption)), QString::number(int(job.shrinkToFit))}
        .join(QChar(0x1f));
}

// What decides tile k's pixels besides the font files, or nothing when the cache does not apply.
QString tileLine(const MainWindow &window, int k, const QString &chinese, const QString &english)
{
    const TileSet &tiles = window.tiles();
    const DrawPanel *panel = window.panelAt(tiles.TilePanels().item(k));
    if (panel == nullptr || panel->devicePixelRatioF() > 1.0)
        return {};
    const TileJob job = tiles.job(k, chinese, english);
    if (job.design || k > int(DefaultTileFonts.size()) || job.face != QString::fromUtf16(DefaultTileFonts[std::size_t(k - 1)]))
        return {};
    return QStringLiteral("%1 %2 %3x%4").arg(jobLine(job)).arg(panel->dpi()).arg(panel->Width()).arg(panel->Height());
}

void writeTile(QDataStream &out, const DrawPanel &panel)
{
    const QImage picture = panel.raster().convertToFormat(kKeptFormat);
    out << panel.toolTip() << qint32(picture.width()) << qint32(picture.height());
    for (int y = 0; y < picture.height(); ++y)
        out.writeRawData(reinterpret_cast<const char *>(picture.constScanLine(y)), picture.width() * 4);
}

// A tile read back, or a null raster when the file is cut or does not fit a panel of `size`.
KeptTile readTile(QDataStream &in, QSize size)
{
    KeptTile tile;
    qint32 width = 0;
    qint32 height = 0;
    in >> tile.toolTip >> width >> height;
    if (in.status() != QDataStream::Ok || QSize(width, height) != size)
        return {};
    QImage picture(size, kKeptFormat);
    for (int y = 0; y < height; ++y)
        if (in.readRawData(reinterpret_cast<char *>(picture.scanLine(y)), width * 4) != width * 4)
            return {};
    tile.raster = std::move(picture);
    return tile;
}

// Opens `kept` for reading when `file` is a regular file; anything else (a FIFO would block the
// start until something wrote to it, a device, a folder) is no cache.
bool openRegularFile(QFile &kept, const QString &file)
{
    const int descriptor = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return false;
    }
    return kept.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

} // namespace

QByteArray firstPreviewKey(const MainWindow &window)
{
    const QString chinese = fieldText(window.chineseField());
    const QString english = fieldText(window.englishField());
    QStringList parts{QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())),
                      QStringLiteral("inverted %1").arg(int(isTicked(window.invertBox()))),
                      QApplication::font().toString(),
                      QStringLiteral("pixel ratio %1").arg(window.devicePixelRatioF())};
    const qint32 count = window.tiles().TilePanels().count();
    if (count != kTileCount)
        return {};
    for (int k = 1; k <= count; ++k) {
        const QString line = tileLine(window, k, chinese, english);
        if (line.isEmpty())
            return {};
        parts.append(line);
    }
    return parts.join(QLatin1Char('\n')).toUtf8() + '\n' + tileFaceFileStamps().join('\n') + '\n' +
           fontSystemStamps().join('\n');
}

QString previewCacheFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("first-preview"));
}

bool showCachedPreview(MainWindow &window, const QString &file)
{
    QFile kept;
    if (!openRegularFile(kept, file))
        return false;
    QDataStream in(&kept);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    QByteArray key;
    in >> magic >> key;
    if (in.status() != QDataStream::Ok || magic != kCacheMagic || key.isEmpty() || key != firstPreviewKey(window))
        return false;
    TileSet &tiles = window.tiles();
    std::vector<std::pair<DrawPanel *, KeptTile>> shown;
    for (int k = 1; k <= kTileCount; ++k) {
        DrawPanel *panel = window.panelAt(tiles.TilePanels().item(k));
        KeptTile tile = readTile(in, panel->raster().size());
        if (tile.raster.isNull())
            return false;
        shown.emplace_back(panel, std::move(tile));
    }
    // Bytes after the six tiles: not a file this program wrote as it is now.
    if (!in.atEnd())
        return false;
    const PreviewInputs inputs{fieldText(window.chineseField()), fieldText(window.englishField()),
                               isTicked(window.invertBox())};
    for (int k = 1; k <= kTileCount; ++k) {
        auto &[panel, tile] = shown[std::size_t(k - 1)];
        panel->surface().setRaster(tile.raster);
        panel->setToolTip(tile.toolTip);
        // A preview of the same names leaves these tiles alone, as after a drawing.
        const TileJob job = tiles.job(k, inputs.chinese, inputs.english);
        window.drawnTiles().remember(*panel, TileDrawing{job, inputs.inverted, panel->devicePixelRatioF(), panel->dpi()});
    }
    tiles.setLastPreview(inputs);
    return true;
}

void keepPreview(const MainWindow &window, const QString &file)
{
    const QByteArray key = firstPreviewKey(window);
    if (key.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath()))
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    out.setVersion(QDataStream::Qt_6_4);
    out << kCacheMagic << key;
    for (int k = 1; k <= kTileCount; ++k)
        writeTile(out, *window.panelAt(window.tiles().TilePanels().item(k)));
    // The program's own atomic write: a start never reads half a file, and whatever is at the name
    // and is no regular file is left alone.
    if (out.status() == QDataStream::Ok)
        WriteToFile(file, bytes);
}

void showFirstPreview(MainWindow &window, const QString &file)
{
    // The kept pictures stand for the first drawing of a fresh start. A process that has registered
    // the tiles' faces already (it drew before, or loaded more faces that may change which font
    // draws a character the faces lack) draws: a window's panels then hold what a drawing leaves.
    if (!tileFacesRegistered() && showCachedPreview(window, file))
        return;
    RenderPreview(window);
    keepPreview(window, file);
}

} // namespace sig
