#include "ui/sheet_save.h"

#include "export/bmp_encoder.h"
#include "export/file_writer.h"
#include "render/real_to_integer.h"
#include "ui/common_dlg.h"
#include "ui/draw_panel.h"
#include "ui/main_window.h"
#include "ui/prompts.h"
#include "ui/write_failure_text.h"

#include <QDir>

#include <cmath>

namespace sig {

namespace {

DrawPanel *tilePanel(const MainWindow &window, qint64 k)
{
    return window.panelAt(window.tiles().TilePanels().item(k));
}

bool isEvenTile(qint64 k)
{
    const double r = std::fmod(static_cast<double>(k), 2.0); // the sign of k, like k - 2 trunc(k / 2)
    return std::fabs(r) <= 1e-7;
}

// Composes the tiles onto the sheet panel, two columns wide, row after row.
void composeSheet(const MainWindow &window, DrawPanel &sheet)
{
    const TileList<ControlRef> &panels = window.tiles().TilePanels();
    const qint64 width = RealToInteger(tilePanel(window, 1)->Width() * 2.0);
    const qint32 tiles = panels.count();
    const qint64 height = RealToInteger(tilePanel(window, 1)->Height() * (tiles / 2.0));
    sheet.Move(low32(width), low32(height));
    qint64 y = 0;
    const qint32 count = panels.count();
    for (qint32 k = 1; k <= count; ++k) {
        const int x = isEvenTile(k) ? tilePanel(window, 1)->Width() : 0;
        if (DrawPanel *tile = tilePanel(window, k))
            tile->Copy(sheet, x, low32(y));
        if (x > 0)
            y = RealToInteger(static_cast<double>(y) + tilePanel(window, 1)->Height());
    }
}

} // namespace

QByteArray GetPicture(const DrawPanel &panel)
{
    return encodeBmp24(panel.raster());
}

QString saveFailureText(const QString &fileName, const QString &reason)
{
    return QStringLiteral("图片没有保存到“%1”。\n\n原因：%2").arg(QDir::toNativeSeparators(fileName), reason);
}

void SaveSheet(MainWindow &window)
{
    CommonDlg *dialog = window.saveDialog();
    DrawPanel *sheet = window.sheetPanel();
    if (dialog == nullptr || sheet == nullptr || !dialog->Open())
        return;
    if (tilePanel(window, 1) == nullptr)
        return;
    composeSheet(window, *sheet);
    const QByteArray picture = GetPicture(*sheet);
    const QString fileName = dialog->FileName();
    const WriteOutcome outcome = WriteToFile(fileName, picture);
    if (!outcome.written)
        reportSaveFailure(window.prompts(), fileName, describeWriteFailure(outcome));
}

void reportSaveFailure(Prompts &prompts, const QString &fileName, const QString &reason)
{
    prompts.showSaveWarning(QStringLiteral("保存图片"), saveFailureText(fileName, reason));
}

} // namespace sig
