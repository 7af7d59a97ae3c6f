// The pad and the studio's "手写" page: samples replayed as real mouse, pen and touch events and
// through the pad's own stroke calls give the same strokes and the same picture; undo, redo and
// clear; the trace drawn but never drawn into the drawing; the page's buttons and keys.
#include "export/design_export.h"
#include "pad_replay.h"
#include "studio_fixture.h"
#include "ui/drawing_page.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <memory>

using namespace inksamples;

Q_DECLARE_METATYPE(std::vector<InkStroke>)

using namespace padreplay;

class TestDrawingPad : public QObject, public StudioTestBase
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { setUpCase(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }
    void cleanupTestCase() { tearDownCase(); }

    // Mouse, pen (with its pressure) and finger events make the strokes their samples are, and the
    // very picture the pad's own calls make; the ink shown is the drawing's outline.
    void shouldTakeTheSameStrokesFromEveryInput_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<std::vector<InkStroke>>("strokes");
        QTest::newRow("mouse") << int(Device::Mouse) << withoutPressure(fiveStrokes());
        QTest::newRow("pen with pressure") << int(Device::Pen) << withPressure(fiveStrokes());
        QTest::newRow("one finger") << int(Device::Touch) << onWholePixels(withoutPressure(fiveStrokes()));
    }
    void shouldTakeTheSameStrokesFromEveryInput()
    {
        QFETCH(int, device);
        QFETCH(std::vector<InkStroke>, strokes);
        const auto byEvents = shownPad();
        const auto byCalls = shownPad();
        QVERIFY(byEvents && byCalls);
        replayEvents(byEvents.get(), strokes, Device(device));
        replayCalls(byCalls.get(), strokes);
        QCOMPARE(byEvents->drawing().strokes.size(), strokes.size());
        if (device == int(Device::Touch)) {
            // The touch screen's events carry the clock's times: the places must be the samples', the
            // times only in order; the pad's own calls then replay the strokes as they came.
            for (std::size_t i = 0; i < strokes.size(); ++i) {
                const std::vector<InkPoint> &got = byEvents->drawing().strokes[i].points;
                QCOMPARE(got.size(), strokes[i].points.size());
                for (std::size_t k = 0; k < got.size(); ++k) {
                    QCOMPARE(QPointF(got[k].x, got[k].y), QPointF(strokes[i].points[k].x, strokes[i].points[k].y));
                    QCOMPARE(got[k].pressure, -1.0);
                    QVERIFY(k == 0 ? got[k].time == 0.0 : got[k].time >= got[k - 1].time);
                }
            }
            strokes = byEvents->drawing().strokes;
            byCalls->setDrawing(Drawing{});
            replayCalls(byCalls.get(), strokes);
        }
        for (std::size_t i = 0; i < strokes.size(); ++i)
            QVERIFY2(byEvents->drawing().strokes[i] == strokes[i], qPrintable(QStringLiteral("stroke %1").arg(i)));
        QCOMPARE(byEvents->drawing(), byCalls->drawing());
        QCOMPARE(hasPressure(byEvents->drawing().strokes.front()), device == int(Device::Pen));
        const QImage shown = picture(byEvents.get());
        QCOMPARE(shown, picture(byCalls.get()));
        // Stroke by stroke as drawn is what a full redraw of the drawing shows, pixel for pixel: no
        // piece of the moving pen is left behind.
        const auto redrawn = shownPad();
        redrawn->setDrawing(byEvents->drawing());
        QCOMPARE(shown, picture(redrawn.get()));
        const double agreement = inkAgreement(shown, outlinePicture(byEvents->drawing(), shown.size()));
        QVERIFY2(agreement >= 0.97, qPrintable(QString::number(agreement)));
    }

    // While the pen moves only the new piece is painted; on pen up its stroke alone is added.
    void shouldPaintOnlyTheNewPiece()
    {
        const auto pad = shownPad();
        QVERIFY(pad);
        replayCalls(pad.get(), fiveStrokes());
        QCoreApplication::processEvents();
        const int redraws = pad->fullRedraws();
        const InkStroke stroke = withoutPressure(fiveStrokes()).front();
        pad->setPenWidth(stroke.width);
        const QRect whole = pad->rect();
        pad->beginStroke(stroke.points.front());
        for (std::size_t i = 1; i < stroke.points.size(); ++i) {
            pad->extendStroke(stroke.points[i]);
            const QRect pending = pad->pendingRect();
            QVERIFY2(pending.width() * pending.height() * 50 < whole.width() * whole.height(),
                     qPrintable(QStringLiteral("sample %1 asks to paint %2 x %3").arg(i).arg(pending.width()).arg(pending.height())));
            pad->repaint(pending);
            QVERIFY(pad->pendingRect().isEmpty()); // painted, then and there
        }
        pad->endStroke();
        QCOMPARE(pad->fullRedraws(), redraws);
        QCOMPARE(pad->drawing().strokes.size(), fiveStrokes().size() + 1);
    }

    // Undo, redo and clear, as steps: a new stroke after an undo forgets what could be redone.
    void shouldUndoRedoAndClear_data()
    {
        QTest::addColumn<QString>("steps"); // s: a stroke, u: undo, r: redo, c: clear
        QTest::addColumn<QList<int>>("kept"); // the strokes left, by the order they were drawn
        QTest::addColumn<bool>("undoable");
        QTest::addColumn<bool>("redoable");
        QTest::newRow("two strokes, one undone") << "ssu" << QList<int>{0} << true << true;
        QTest::newRow("undone and redone") << "ssuur" << QList<int>{0} << true << true;
        QTest::newRow("all redone") << "ssuurr" << QList<int>{0, 1} << true << false;
        QTest::newRow("a stroke after undo forgets the redo") << "ssus" << QList<int>{0, 2} << true << false;
        QTest::newRow("clear") << "ssc" << QList<int>{} << true << false;
        QTest::newRow("clear undone") << "sscu" << QList<int>{0, 1} << true << true;
        QTest::newRow("clear undone and redone") << "sscur" << QList<int>{} << true << false;
        QTest::newRow("clear of nothing is no step") << "c" << QList<int>{} << false << false;
        QTest::newRow("undo past the start") << "suuu" << QList<int>{} << false << true;
        QTest::newRow("stroke after clear") << "scs" << QList<int>{1} << true << false;
    }
    void shouldUndoRedoAndClear()
    {
        QFETCH(QString, steps);
        QFETCH(QList<int>, kept);
        QFETCH(bool, undoable);
        QFETCH(bool, redoable);
        const std::vector<InkStroke> strokes = fiveStrokes();
        const auto pad = shownPad();
        QVERIFY(pad);
        std::size_t drawn = 0;
        for (const QChar step : steps) {
            if (step == u's')
                replayCalls(pad.get(), {strokes.at(drawn++)});
            else if (step == u'u')
                pad->undo();
            else if (step == u'r')
                pad->redo();
            else
                pad->clear();
        }
        Drawing expected;
        for (int i : kept)
            expected.strokes.push_back(strokes.at(std::size_t(i)));
        QCOMPARE(pad->drawing(), expected);
        QCOMPARE(pad->canUndo(), undoable);
        QCOMPARE(pad->canRedo(), redoable);
        const auto fresh = shownPad();
        fresh->setDrawing(expected);
        QCOMPARE(picture(pad.get()), picture(fresh.get()));
    }

    // The trace is drawn faint behind the ink, never into the drawing nor its export; taken away, the
    // pad is as before.
    void shouldDrawTheTraceOutsideTheDrawing()
    {
        const auto pad = shownPad();
        QVERIFY(pad);
        replayCalls(pad.get(), fiveStrokes());
        const Drawing before = pad->drawing();
        const QImage untraced = picture(pad.get());
        const QByteArray bytes = artBytes(before, ExportOptions{});
        Design design;
        design.face = QStringLiteral("Long Cang");
        pad->setTrace(TypedSignature{QStringLiteral("王羲之"), design});
        const QImage traced = picture(pad.get());
        int faint = 0;
        for (int y = 0; y < traced.height(); ++y)
            for (int x = 0; x < traced.width(); ++x)
                faint += traced.pixel(x, y) != untraced.pixel(x, y) && qGray(traced.pixel(x, y)) > 180;
        QVERIFY2(faint > 2000, qPrintable(QString::number(faint)));
        QCOMPARE(pad->drawing(), before);
        QCOMPARE(artBytes(pad->drawing(), ExportOptions{}), bytes);
        pad->setTrace(std::nullopt);
        QCOMPARE(picture(pad.get()), untraced);
    }

    // The same samples twice, the same file bytes.
    void shouldExportTheSameBytesForTheSameSamples_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("PNG") << int(ExportFormat::Png);
        QTest::newRow("SVG") << int(ExportFormat::Svg);
        QTest::newRow("PDF") << int(ExportFormat::Pdf);
    }
    void shouldExportTheSameBytesForTheSameSamples()
    {
        QFETCH(int, format);
        const auto first = shownPad();
        const auto second = shownPad();
        QVERIFY(first && second);
        replayEvents(first.get(), withPressure(fiveStrokes()), Device::Pen);
        replayEvents(second.get(), withPressure(fiveStrokes()), Device::Pen);
        ExportOptions options;
        options.format = ExportFormat(format);
        const QByteArray bytes = artBytes(first->drawing(), options);
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(artBytes(second->drawing(), options), bytes);
    }

    // The studio has the page; its 导出… and 复制 hand the drawing (never the trace) to the actions,
    // and wait for a drawing and for actions.
    void shouldExportAndCopyFromThePage()
    {
        // The page is not shown: its pad still takes the strokes, and paints them when it is.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("QPainter")));
        OPEN_ON(1);
        DrawingPage *page = drawingPage();
        QVERIFY(page);
        studio()->nameField()->setText(QStringLiteral("王羲之"));
        QVERIFY(!page->exportButton()->isEnabled() && !page->copyButton()->isEnabled());
        page->trace()->setChecked(true);
        QVERIFY(page->pad()->hasTrace());
        replayCalls(page->pad(), fiveStrokes());
        QVERIFY(page->exportButton()->isEnabled() && page->copyButton()->isEnabled());
        const auto bare = shownPad();
        replayCalls(bare.get(), fiveStrokes());
        QTest::mouseClick(page->exportButton(), Qt::LeftButton);
        QTest::mouseClick(page->copyButton(), Qt::LeftButton);
        QCOMPARE(m_actions.calls.size(), 2);
        QCOMPARE(m_actions.calls[0].what, QStringLiteral("exportDrawing"));
        QCOMPARE(m_actions.calls[0].faceLabel, QStringLiteral("王羲之-手写")); // the file stem
        QCOMPARE(m_actions.calls[0].drawing, bare->drawing());
        QCOMPARE(artBytes(m_actions.calls[0].drawing, ExportOptions{}), artBytes(bare->drawing(), ExportOptions{}));
        QCOMPARE(m_actions.calls[1].what, QStringLiteral("copyDrawing"));
        QCOMPARE(m_actions.calls[1].drawing, bare->drawing());
        studio()->nameField()->clear();
        QTest::mouseClick(page->exportButton(), Qt::LeftButton);
        QCOMPARE(m_actions.calls.last().faceLabel, QStringLiteral("手写签名"));
        studio()->setActions(nullptr);
        QVERIFY(!page->exportButton()->isEnabled() && !page->copyButton()->isEnabled());
        studio()->setActions(&m_actions);
        page->pad()->clear();
        QVERIFY(!page->exportButton()->isEnabled());
        QTest::mouseClick(page->undoButton(), Qt::LeftButton);
        QCOMPARE(page->drawing().strokes.size(), std::size_t(5));
    }

    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y undo and redo strokes while the focus is on the page; in the
    // name field they stay the field's own.
    void shouldUndoStrokesWithTheKeysOnThePage()
    {
        OPEN_ON(1);
        DrawingPage *page = drawingPage();
        QVERIFY(page);
        studio()->pages()->setCurrentWidget(page);
        QVERIFY(QTest::qWaitForWindowActive(studio()));
        replayEvents(page->pad(), withoutPressure(fiveStrokes()), Device::Mouse);
        QCOMPARE(page->drawing().strokes.size(), std::size_t(5));
        QVERIFY(page->pad()->hasFocus()); // drawing took the focus
        QTest::keyClick(page->pad(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(page->drawing().strokes.size(), std::size_t(4));
        QTest::keyClick(page->pad(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(page->drawing().strokes.size(), std::size_t(3));
        QTest::keyClick(page->pad(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(page->drawing().strokes.size(), std::size_t(4));
        QTest::keyClick(page->redoButton(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(page->drawing().strokes.size(), std::size_t(5));
        studio()->nameField()->setFocus();
        const QString name = studio()->nameField()->text();
        typeInto(studio()->nameField(), QStringLiteral("x"));
        QTest::keyClick(studio()->nameField(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(page->drawing().strokes.size(), std::size_t(5));
        QCOMPARE(studio()->nameField()->text(), name);
    }

    // 描摹 follows the studio's name; the ink box sets the drawing's ink, "其他颜色…" asks for one.
    void shouldTraceTheNameAndChooseTheInk()
    {
        OPEN_ON(1);
        DrawingPage *page = drawingPage();
        QVERIFY(page);
        studio()->pages()->setCurrentWidget(page);
        page->pad()->resize(int(kPadWidth * kPadScale), int(kPadHeight * kPadScale));
        studio()->nameField()->setText(QStringLiteral("王羲之"));
        const QImage blank = picture(page->pad());
        page->trace()->setChecked(true);
        const QImage traced = picture(page->pad());
        QVERIFY(traced != blank);
        typeName(QStringLiteral("司马相如"));
        QVERIFY(picture(page->pad()) != traced);
        page->trace()->setChecked(false);
        QCOMPARE(picture(page->pad()), blank);

        replayCalls(page->pad(), fiveStrokes());
        page->ink()->setCurrentIndex(1);
        Q_EMIT page->ink()->activated(1);
        QCOMPARE(page->drawing().ink, 0xFF1F3A93u);
        m_fixture.prompts.inkColour = [](const QColor &) { return std::optional<QColor>(QColor(0x11, 0x88, 0x22)); };
        page->ink()->setCurrentIndex(3);
        Q_EMIT page->ink()->activated(3);
        QCOMPARE(page->drawing().ink, 0xFF118822u);
        m_fixture.prompts.inkColour = [](const QColor &) { return std::optional<QColor>(); };
        page->ink()->setCurrentIndex(3);
        Q_EMIT page->ink()->activated(3);
        QCOMPARE(page->drawing().ink, 0xFF118822u);
        QVERIFY(page->ink()->currentText().contains(QStringLiteral("#118822")));
        // Ink is no step of its own: the strokes' undo stays as it was.
        QCOMPARE(page->drawing().strokes.size(), std::size_t(5));
        QVERIFY(page->pad()->canUndo());
    }

private:
    DrawingPage *drawingPage() const
    {
        QTabWidget *pages = studio()->pages();
        for (int i = 0; i < pages->count(); ++i)
            if (pages->tabText(i) == QStringLiteral("手写"))
                return qobject_cast<DrawingPage *>(pages->widget(i));
        return nullptr;
    }
};

QTEST_MAIN(TestDrawingPad)
#include "tst_drawing_pad.moc"
