#include "export/tile_rasters.h"

#include "export/another_core.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace sig {

namespace {

// One thread's share: every `step`-th tile from `first`.
struct Share
{
    const QList<TileJob> *jobs = nullptr;
    bool inverted = false;
    double scale = 1.0;
    bool withCaption = true;
    const TileThreading *drawing = nullptr;
    std::vector<QImage> *rasters = nullptr; // one element per tile, each written by one thread only
    qsizetype first = 0;
    qsizetype step = 1;
    std::exception_ptr failure; // what ended the share early, given to the calling thread
};

void drawShare(Share &share)
{
    try {
        for (qsizetype i = share.first; i < share.jobs->size(); i += share.step)
            (*share.rasters)[std::size_t(i)] =
                drawTileRaster(*share.jobs, i, share.inverted, share.scale, share.withCaption, *share.drawing);
    } catch (...) {
        share.failure = std::current_exception();
    }
}

void *runShare(void *share)
{
    drawShare(*static_cast<Share *>(share));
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
    std::vector<QImage> rasters(static_cast<std::size_t>(jobs.size()));
    const qsizetype threads = std::clamp<qsizetype>(drawing.threads, 1, std::max<qsizetype>(jobs.size(), 1));
    std::vector<Share> shares(static_cast<std::size_t>(threads));
    for (qsizetype k = 0; k < threads; ++k)
        shares[std::size_t(k)] = {&jobs, inverted, scale, withCaption, &drawing, &rasters, k, threads, {}};
    // The other shares on threads of their own (any that cannot start is drawn here), this one here.
    std::vector<pthread_t> started;
    std::vector<Share *> here{&shares[0]};
    for (std::size_t k = 1; k < shares.size(); ++k) {
        pthread_t thread;
        if (startOnAnotherCore(thread, &runShare, &shares[k]))
            started.push_back(thread);
        else
            here.push_back(&shares[k]);
    }
    for (Share *share : here)
        drawShare(*share);
    for (const pthread_t thread : started)
        pthread_join(thread, nullptr);
    for (const Share &share : shares)
        if (share.failure)
            std::rethrow_exception(share.failure);
    return QList<QImage>(rasters.begin(), rasters.end());
}

} // namespace sig
