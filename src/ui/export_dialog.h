#pragma once

#include "export/export_options.h"
#include "render/tile_renderer.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace sig {

class Prompts;

// What is to be exported: one tile or the six as a sheet, as the last preview drew them.
struct ExportRequest
{
    QWidget *owner = nullptr;
    QList<TileJob> jobs;
    bool inverted = true;
    bool wholeSheet = false;
    ExportOptions initial;
};

// The small dialog that chooses how a picture is exported, with a live preview of the result.
class ExportDialog : public QDialog
{
    Q_OBJECT
public:
    // Asks for a colour of its own through `prompts`, which must outlive it.
    ExportDialog(const ExportRequest &request, Prompts &prompts, QWidget *parent = nullptr);

    ExportOptions options() const;
    // The picture as the preview shows it now (at no more than twice the tile size).
    const QImage &previewImage() const { return m_previewImage; }

private:
    // What decides the size of the picture: the scale, trimming and the caption.
    struct SizeKey
    {
        int scale = 0;
        bool trim = false;
        bool withCaption = false;
        friend bool operator==(const SizeKey &, const SizeKey &) = default;
    };

    void buildControls();
    void showOptions(const ExportOptions &options);
    void offerBackgrounds();
    void inkActivated(int row);
    void showCustomInk(const QColor &ink);
    void refreshPreview();
    QSize pictureSize(const ExportOptions &options);

    ExportRequest m_request;
    Prompts &m_prompts;
    QComboBox *m_format = nullptr;
    QComboBox *m_scale = nullptr;
    QComboBox *m_background = nullptr;
    QComboBox *m_ink = nullptr;
    QCheckBox *m_trim = nullptr;
    QCheckBox *m_noCaption = nullptr;
    QLabel *m_preview = nullptr;
    QLabel *m_size = nullptr;
    QImage m_previewImage;
    // The background last chosen, which a bitmap shows as white without forgetting it.
    ExportBackground m_wantedBackground = ExportBackground::Transparent;
    // The ink row in use, which a cancelled colour dialog goes back to.
    int m_inkRow = 0;
    std::optional<SizeKey> m_sizeKey;
    QSize m_pictureSize;
};

} // namespace sig
