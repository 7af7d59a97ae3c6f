#pragma once
// The studio's tests share this: the real window with fake prompts, fake studio actions that record
// what the buttons ask for, and the steps a person takes (double-click a tile, type a name).
#include "fonts/face_catalogue.h"
#include "fonts/face_kinds.h"
#include "fonts/gallery.h"
#include "fonts/font_file.h"
#include "model/tile_catalogue.h"
#include "tile_fixture.h"
#include "ui/settings.h"
#include "ui/studio_actions.h"
#include "ui/studio_controls.h"
#include "ui/studio_gallery.h"
#include "ui/studio_view.h"
#include "ui/studio_window.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontInfo>
#include <QRawFont>
#include <QSlider>
#include <QToolButton>

using namespace sig;

// Records what the studio's buttons ask for.
class RecordingActions final : public StudioActions
{
public:
    struct Call
    {
        QString what;
        int tile = 0;
        QWidget *owner = nullptr;
        QString name;
        Design design;
        QString faceLabel;
        Drawing drawing;
    };
    QList<Call> calls;

    void applyToTile(int tile, const Design &design) override { calls.append({QStringLiteral("apply"), tile, nullptr, {}, design, {}, {}}); }
    void exportDesign(QWidget *owner, const QString &name, const Design &design, const QString &faceLabel) override
    {
        calls.append({QStringLiteral("export"), 0, owner, name, design, faceLabel, {}});
    }
    void copyDesign(const QString &name, const Design &design) override
    {
        calls.append({QStringLiteral("copy"), 0, nullptr, name, design, {}, {}});
    }
    void exportDrawing(QWidget *owner, const Drawing &drawing, const QString &fileStem) override
    {
        calls.append({QStringLiteral("exportDrawing"), 0, owner, {}, {}, fileStem, drawing});
    }
    void copyDrawing(const Drawing &drawing) override
    {
        calls.append({QStringLiteral("copyDrawing"), 0, nullptr, {}, {}, {}, drawing});
    }
};

// Whether the family's own glyphs (no fallback) draw every character of `name`.
inline bool drawsWhole(const QString &family, const QString &name)
{
    QFont font(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    return coversText(QRawFont::fromFont(font), name);
}

inline bool isBundled(const QString &family)
{
    return catalogueFace(family) != nullptr;
}

// Opens the studio on a tile and ends the test there when it did not open.
#define OPEN_ON(tile)                                                                                              \
    do {                                                                                                           \
        openOn(tile);                                                                                               \
        if (QTest::currentTestFailed())                                                                            \
            return;                                                                                                \
    } while (false)

// The real window, opened before each test with a name in both fields; the studio opened from it.
class StudioTestBase
{
protected:
    TileWindowFixture m_fixture;
    RecordingActions m_actions;

    StudioWindow *studio() const { return m_fixture.window->studio(); }
    StudioGallery *gallery() const { return studio()->gallery(); }
    DesignControls *controls() const { return studio()->controls(); }

    void openOn(int tile)
    {
        QTest::mouseDClick(m_fixture.tile(tile), Qt::LeftButton, {}, QPoint(30, 40));
        QVERIFY(studio() != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(studio()));
    }
    // Types `name` key by key (Chinese characters too, as an input method commits them).
    static void typeInto(QWidget *field, const QString &text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
            i += length - 1;
        }
    }
    void typeName(const QString &name)
    {
        studio()->nameField()->clear();
        typeInto(studio()->nameField(), name);
    }
    // Paints the gallery now, as the screen would.
    void paintGallery() const { gallery()->viewport()->repaint(); }


    // Run by each test class's slots of the same names.
    void setUpCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(installTileFaces() >= 7);
        programSettings()->remove(QStringLiteral("studio"));
    }
    void setUp()
    {
        m_fixture.open();
        m_fixture.window->setStudioActions(&m_actions);
        m_actions.calls.clear();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
        m_fixture.field(1)->setText(QStringLiteral("王羲之"));
        m_fixture.field(2)->setText(QStringLiteral("Wang Xizhi"));
    }
    void tearDown()
    {
        m_fixture.close();
        m_fixture.prompts.inkColour = {};
    }
    void tearDownCase() { programSettings()->remove(QStringLiteral("studio")); }
};
