#pragma once

#include "model/drawing.h"
#include "model/signature.h"
#include "render/design_shape.h"
#include "render/freehand.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QTabletEvent;
class QTouchEvent;

namespace sig {

// The paper a signature is drawn on by hand: the pad's kPadWidth × kPadHeight units scaled to fit the
// widget (aspect kept), white, with a light baseline, taking the mouse, one finger or a pen tablet
// (with its pressure). Every input goes through beginStroke / extendStroke / endStroke, which tests
// and the benchmark call too.
//
// Drawing costs what the new piece costs: finished strokes live in a layer of their own (at the
// screen's pixel ratio), each new piece of the moving pen is drawn onto a live layer and only its
// rectangle is repainted; on pen up the finished outline goes into the strokes' layer once. Only a
// change of the whole drawing (resize, undo, redo, clear, ink, another drawing) draws all strokes
// again. The trace (描摹), the studio's typed design at ×3 (which fills the pad), is drawn faint behind
// the ink and is never part of the drawing.
class DrawingPad : public QWidget
{
    Q_OBJECT
public:
    explicit DrawingPad(QWidget *parent = nullptr);

    const Drawing &drawing() const { return m_history.drawing(); }
    // Starts again from `drawing`, with nothing to undo.
    void setDrawing(const Drawing &drawing);
    void undo();
    void redo();
    // Removes every stroke, as a step that undo takes back.
    void clear();
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }

    // The width of the strokes drawn from now on (kMinPenWidth … kMaxPenWidth).
    void setPenWidth(double width);
    double penWidth() const { return m_penWidth; }
    // The drawing's ink (ARGB), for every stroke.
    void setInk(quint32 ink);
    // The typed signature to trace, or none.
    void setTrace(const std::optional<TypedSignature> &trace);
    bool hasTrace() const { return m_trace.has_value(); }

    // A stroke as its samples come, in pad units and milliseconds from the stroke's first sample.
    void beginStroke(const InkPoint &sample);
    void extendStroke(const InkPoint &sample);
    void endStroke();
    // Drops the stroke being drawn (a touch the system took back).
    void cancelStroke();
    bool drawingStroke() const { return m_active; }

    // Where the pad's units lie in the widget: pixels per unit and the paper's top left corner.
    double padScale() const { return m_scale; }
    QPointF padOrigin() const { return m_origin; }
    QPointF toPad(QPointF widgetPoint) const;
    // What is waiting to be painted (the repaint of the last changes), and how many times every
    // stroke has been drawn again since the pad was made (the tests' check that input never does).
    QRect pendingRect() const { return m_pending; }
    int fullRedraws() const { return m_fullRedraws; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

Q_SIGNALS:
    // The strokes or the ink changed (a stroke finished, undo, redo, clear, ink, setDrawing).
    void drawingChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;

private:
    enum class Source { None, Mouse, Touch, Tablet };
    InkPoint sampleAt(QPointF widgetPoint, quint64 timestamp, double pressure) const;
    bool touchEvent(QTouchEvent *event);
    void startInput(quint64 timestamp, Qt::FocusReason reason);
    void placePaper();
    void rebuildLayers();
    QImage newLayer() const;
    void redrawPaper();
    void redrawInk();
    void paintLive(const QPainterPath &piece);
    void updatePad(const QRectF &rect);
    void historyChanged();

    DrawingHistory m_history;
    double m_penWidth = kDefaultPenWidth;
    std::optional<DesignPicture> m_trace;
    // The stroke being drawn: its samples and their traced points, as the outline will take them.
    bool m_active = false;
    Source m_source = Source::None;
    quint64 m_strokeStart = 0;
    InkStroke m_stroke;
    std::optional<FreehandTracer> m_tracer;
    QRectF m_liveBounds;
    // The layers, widget-sized at the device pixel ratio: paper (with baseline and trace), finished
    // strokes, the stroke being drawn.
    QImage m_paper;
    QImage m_ink;
    QImage m_live;
    double m_scale = 1.0;
    QPointF m_origin;
    QRect m_pending;
    int m_fullRedraws = 0;
};

} // namespace sig
