// Copy jobs on the album's own pool, results back by queued call.
#include "album/albumcopies.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

// One copy at a time: files are written in the order of their entries, as
// a kept album that lost its index recovers them by their times, and a
// burst of renders does not crowd out the host's own work.
const int kCopyThreads = 1;

} // namespace

KvAlbumCopies::KvAlbumCopies(const KvAlbumHost& host, QObject* parent)
    : QObject(parent), m_host(host)
{
    m_pool.setMaxThreadCount(kCopyThreads);
}

KvAlbumCopies::~KvAlbumCopies()
{
    m_pool.waitForDone();
}

std::shared_ptr<KvAlbumCopyJob> KvAlbumCopies::start(KvAlbumCopyJob::Order order)
{
    // Not make_shared: its type tag is a unique symbol that would pin the
    // plug-in in memory at unload.
    const std::shared_ptr<KvAlbumCopyJob> job(new KvAlbumCopyJob(std::move(order)));
    ++m_pending;
    m_pool.start([this, job] {
        job->run(m_host);
        QMetaObject::invokeMethod(
            this, [this, job] { deliver(job); }, Qt::QueuedConnection);
    });
    return job;
}

void KvAlbumCopies::finishAll()
{
    m_pool.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void KvAlbumCopies::deliver(const std::shared_ptr<KvAlbumCopyJob>& job)
{
    --m_pending;
    emit finished(job);
}
