#include "export/tile_rasters.h"

#include "export/another_core.h"
#include "render/draw_surface.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace sig {

namespace {

// One picture's tiles drawn by several threads. The calling thread draws every tile's caption, in
// order, and then names; the other threads draw names only, each taking the next tile whose name no
// thread has taken. The toolkit keeps fonts per thread, and the caption face is the costliest to set
// up (a collection of 65,535 glyphs): so it is set up once, and the others set up only the faces of
// the names they draw. A thread whose tile has no caption yet draws the name on a scratch surface of
// its own meanwhile, which sets up its face and glyphs; drawn again on the tile, it costs little.
class SharedDrawing
{
public:
    SharedDrawing(const QList<TileJob> &jobs, bool inverted, double scale, bool withCaption,
                  const TileThreading &drawing)
        : m_jobs(jobs)
        , m_inverted(inverted)
        , m_scale(scale)
        , m_withCaption(withCaption)
        , m_drawing(drawing)
        , m_surfaces(std::size_t(jobs.size()))
        , m_rasters(std::size_t(jobs.size()))
    {}

    // The calling thread's part: every caption, then names.
    void drawCaptionsAndNames()
    {
        run([this] {
            try {
                for (qsizetype i = 0; i < m_jobs.size(); ++i)
                    drawCaption(i);
            } catch (...) {
                const std::lock_guard<std::mutex> guard(m_lock);
                m_stopped = true;
                m_captioned.notify_all();
                throw;
            }
            drawNames();
        });
    }
    // Another thread's part.
    void drawNamesOnly()
    {
        run([this] { drawNames(); });
    }
    // The rasters, once every thread has ended; rethrows what ended one.
    QList<QImage> rasters() const
    {
        for (const std::exception_ptr &failure : m_failures)
            std::rethrow_exception(failure);
        return QList<QImage>(m_rasters.begin(), m_rasters.end());
    }

private:
    template <typename Part>
    void run(Part part)
    {
        try {
            part();
        } catch (...) {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_failures.push_back(std::current_exception());
        }
    }

    TileJob job(qsizetype index) const
    {
        TileJob tile = m_jobs[index];
        tile.withCaption = tile.withCaption && m_withCaption;
        return tile;
    }

    void drawCaption(qsizetype index)
    {
        std::unique_ptr<DrawSurface> surface = tileSurface(m_inverted, m_scale);
        renderTileCaption(*surface, job(index), m_inverted, m_scale);
        const std::lock_guard<std::mutex> guard(m_lock);
        m_surfaces[std::size_t(index)] = std::move(surface);
        m_captionsDrawn = index + 1;
        m_captioned.notify_all();
    }

    void drawNames()
    {
        std::unique_ptr<DrawSurface> scratch;
        for (;;) {
            qsizetype index = 0;
            bool captioned = false;
            {
                const std::lock_guard<std::mutex> guard(m_lock);
                if (m_stopped || m_nextName >= m_jobs.size())
                    return;
                index = m_nextName++;
                captioned = index < m_captionsDrawn;
            }
            if (!captioned) {
                if (!scratch)
                    scratch = tileSurface(m_inverted, m_scale);
                renderTileName(*scratch, job(index), m_scale);
            }
            if (!drawName(index))
                return;
        }
    }

    // Draws the name of tile `index` once its caption is drawn; false when the captions stopped.
    bool drawName(qsizetype index)
    {
        std::unique_ptr<DrawSurface> surface;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_captioned.wait(guard, [&] { return m_stopped || index < m_captionsDrawn; });
            if (index >= m_captionsDrawn)
                return false;
            surface = std::move(m_surfaces[std::size_t(index)]);
        }
        renderTileName(*surface, job(index), m_scale);
        m_rasters[std::size_t(index)] = surface->raster();
        surface.reset();
        if (m_drawing.afterTile)
            m_drawing.afterTile(index);
        return true;
    }

    const QList<TileJob> &m_jobs;
    const bool m_inverted;
    const double m_scale;
    const bool m_withCaption;
    const TileThreading &m_drawing;
    std::vector<std::unique_ptr<DrawSurface>> m_surfaces; // a tile's, from its caption to its name
    std::vector<QImage> m_rasters; // each written by the thread that drew the tile's name
    std::mutex m_lock;
    std::condition_variable m_captioned;
    qsizetype m_captionsDrawn = 0; // tiles [0, m_captionsDrawn) have their captions
    qsizetype m_nextName = 0;      // the first tile whose name no thread has taken
    bool m_stopped = false;        // a caption failed: no more names
    std::vector<std::exception_ptr> m_failures;
};

void *drawNamesOnly(void *drawing)
{
    static_cast<SharedDrawing *>(drawing)->drawNamesOnly();
    return nullptr;
}

} // namespace

QImage drawTileRaster(const QList<TileJob> &jobs, qsizetype index, bool inverted, double scale, bool withCaption,
                      const TileThreading &drawing)
{
    TileJob job = jobs[index];
    job.withCaption = job.withCaption && withCaption;
    QImage raster = renderTileRaster(job, inverted, scale);
    if (drawing.afterTile)
        drawing.afterTile(index);
    return raster;
}

QList<QImage> drawTileRasters(const QList<TileJob> &jobs, bool inverted, double scale, bool withCaption,
                              const TileThreading &drawing)
{
    const qsizetype threads = std::clamp<qsizetype>(drawing.threads, 1, std::max<qsizetype>(jobs.size(), 1));
    if (threads == 1) {
        QList<QImage> rasters;
        for (qsizetype i = 0; i < jobs.size(); ++i)
            rasters.append(drawTileRaster(jobs, i, inverted, scale, withCaption, drawing));
        return rasters;
    }
    SharedDrawing shared(jobs, inverted, scale, withCaption, drawing);
    prepareTextDrawingForThreads();
    // The others on threads of their own (where none can start, the calling thread draws every name).
    std::vector<pthread_t> started;
    for (qsizetype k = 1; k < threads; ++k) {
        pthread_t thread;
        if (startOnAnotherCore(thread, &drawNamesOnly, &shared))
            started.push_back(thread);
    }
    shared.drawCaptionsAndNames();
    for (const pthread_t thread : started)
        pthread_join(thread, nullptr);
    return shared.rasters();
}

} // namespace sig
