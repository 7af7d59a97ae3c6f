#pragma once

#include "render/design_shape.h"

#include <QWidget>

#include <memory>

namespace sig {

// The design, large: its whole picture (never cut) scaled to fit the view, at most four times its
// size, on a chequerboard where the background is transparent.
class StudioView : public QWidget
{
    Q_OBJECT
public:
    explicit StudioView(QWidget *parent = nullptr);

    void setContent(std::shared_ptr<const NameLayout> layout, const Design &design);
    // The design's picture at 96 dpi, and where the view shows it (in the view's coordinates).
    QSize pictureSize() const { return m_picture.size; }
    QRectF shownRect() const;

    QSize sizeHint() const override { return {420, 240}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<const NameLayout> m_layout;
    Design m_design;
    DesignPicture m_picture;
};

} // namespace sig
