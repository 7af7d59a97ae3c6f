#pragma once

#include "export/export_options.h"
#include "model/design.h"
#include "render/signature_art.h"
#include "render/tile_renderer.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;

namespace sig {

class Prompts;

// What is to be exported: one tile or the six as a sheet, as the last preview drew them; or, when
// `design` is set, that signature alone, typed or drawn (the jobs are then unused).
struct ExportRequest
{
    QWidget *owner = nullptr;
    QList<TileJob> jobs;
    bool inverted = true;
    bool wholeSheet = false;
    ExportOptions initial;
    std::optional<SignatureArt> design = std::nullopt;
};

// The small dialog that chooses how a picture is exported, with a live preview of the result. For a
// design it offers PNG, SVG and PDF, no caption, and a print size (a width in millimetres at a
// resolution) beside the scales; its "同设计" rows are the design's own background and ink.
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
    // A design's print-size rows.
    void buildPrintControls(QFormLayout &form);
    void showOptions(const ExportOptions &options);
    void showPrintSize(const std::optional<PrintSize> &print);
    void enableSizeRows();
    void offerBackgrounds();
    void inkActivated(int row);
    void showCustomInk(const QColor &ink);
    void refreshPreview();
    void refreshDesignPreview(const ExportOptions &chosen);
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
    QComboBox *m_sizeMode = nullptr;    // "按比例" or "按打印尺寸": designs only
    QComboBox *m_printPreset = nullptr; // the common widths, which set m_printWidth
    QDoubleSpinBox *m_printWidth = nullptr;
    QComboBox *m_printDpi = nullptr;
    QImage m_previewImage;
    // The background last chosen, which a bitmap shows as white without forgetting it.
    ExportBackground m_wantedBackground = ExportBackground::Transparent;
    // The ink row in use, which a cancelled colour dialog goes back to.
    int m_inkRow = 0;
    std::optional<SizeKey> m_sizeKey;
    QSize m_pictureSize;
};

} // namespace sig
