#include "fonts/face_catalogue.h"
#include "ui/preview.h"
#include "tile_fixture.h"

using namespace sig;

// One warm preview of all six tiles with the default names, as a click on 预览 runs it.
class BenchRenderPreview : public QObject
{
    Q_OBJECT
    TileWindowFixture m_fixture;

private Q_SLOTS:
    void initTestCase()
    {
        installTileFaces();
        m_fixture.open();
        QVERIFY(QTest::qWaitForWindowExposed(m_fixture.window.get()));
        RenderPreview(*m_fixture.window); // warm: faces loaded, glyphs cached
    }
    void cleanupTestCase() { m_fixture.close(); }

    void renderPreview()
    {
        QBENCHMARK
        {
            m_fixture.inverted()->toggle(); // a preview of unchanged inputs would draw nothing
            RenderPreview(*m_fixture.window);
        }
    }
};

QTEST_MAIN(BenchRenderPreview)
#include "bench_render_preview.moc"
