// The worker pool behind parallelRows: threads started on first use that
// sleep between calls and hold nothing of a call once it returns.
#include "engine/parallelrows.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <immintrin.h>
#include <mutex>
#include <pthread.h>
#include <thread>
#include <vector>

namespace {

constexpr int kMaxThreads = 256;
constexpr int kBandsPerThread = 4;

std::atomic<int> g_threadOverride{0};

int defaultThreadCount()
{
    static const int count = [] {
        bool ok = false;
        const int fromEnv = qEnvironmentVariableIntValue("KV_THREADS", &ok);
        if (ok && fromEnv > 0)
            return qMin(fromEnv, kMaxThreads);
        const unsigned cores = std::thread::hardware_concurrency();
        return cores > 0 ? int(qMin(cores, unsigned(kMaxThreads))) : 1;
    }();
    return count;
}

// Set while a thread runs a band, so that a kernel called from inside a band
// runs on that thread alone instead of waiting for the pool it occupies.
thread_local bool t_inBand = false;

struct Job
{
    const std::function<void(const KvRowBand&)>* fn = nullptr;
    int width = 0;
    int height = 0;
    int bands = 0;
    int workers = 0; // pool threads that may take part
    std::atomic<int> next{0};
    std::exception_ptr error;
    std::mutex errorMutex;
};

KvRowBand bandAt(int index, int bands, int height)
{
    KvRowBand band;
    band.index = index;
    band.first = int(qint64(height) * index / bands);
    band.end = int(qint64(height) * (index + 1) / bands);
    return band;
}

void runBands(Job& job)
{
    const bool outer = t_inBand;
    t_inBand = true;
    for (int i = job.next++; i < job.bands; i = job.next++) {
        try {
            (*job.fn)(bandAt(i, job.bands, job.height));
        } catch (...) {
            std::lock_guard<std::mutex> lock(job.errorMutex);
            if (!job.error)
                job.error = std::current_exception();
        }
    }
    t_inBand = outer;
}

// How long a worker looks out for the next call, and the caller for the
// last bands, before sleeping.
constexpr std::chrono::microseconds kCallLookout{200};
constexpr std::chrono::microseconds kDoneLookout{1000};

// Spins until done() holds or the time is up. Each round offers the core
// to whatever else waits for it there (a band's thread among others, on a
// machine with more threads than cores), which costs next to nothing when
// nothing does.
template <typename Done> void lookOut(Done done, std::chrono::microseconds time)
{
    const auto until = std::chrono::steady_clock::now() + time;
    while (!done() && std::chrono::steady_clock::now() < until) {
        for (int i = 0; i < 16; ++i)
            _mm_pause();
        std::this_thread::yield();
    }
}

class Pool
{
public:
    ~Pool()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    // Runs the job's bands on the calling thread and up to job.workers
    // pool threads; returns when all are done.
    void run(Job& job)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            while (int(m_threads.size()) < job.workers) {
                const int index = int(m_threads.size());
                m_threads.emplace_back([this, index] { workerLoop(index); });
            }
            m_job = &job;
            ++m_generation;
        }
        m_wake.notify_all();
        runBands(job);
        // Every band has been taken; wait for those still running elsewhere,
        // looking out a little while first: the last bands end within
        // microseconds of each other, and a sleeping caller on a busy
        // machine may wake long after.
        lookOut([this] { return m_busy.load(std::memory_order_acquire) == 0; }, kDoneLookout);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_busy == 0; });
        m_job = nullptr;
    }

private:
    void workerLoop(int index)
    {
        pthread_setname_np(pthread_self(), kRowWorkerName);
        quint64 seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            // The passes of one refresh follow each other within
            // microseconds: a worker looks out for the next call a little
            // while before it sleeps, which spares it the wake-up.
            lock.unlock();
            lookOut(
                [&] {
                    return m_generation.load(std::memory_order_acquire) != seen
                        || m_stop.load(std::memory_order_relaxed);
                },
                kCallLookout);
            lock.lock();
            m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop)
                return;
            seen = m_generation;
            Job* job = m_job;
            if (!job || index >= job->workers)
                continue;
            ++m_busy;
            lock.unlock();
            runBands(*job);
            lock.lock();
            if (--m_busy == 0)
                m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::thread> m_threads;
    Job* m_job = nullptr;
    // Written under m_mutex; read without it while a worker looks out.
    std::atomic<quint64> m_generation{0};
    // Written under m_mutex; read without it while the caller looks out.
    std::atomic<int> m_busy{0};
    std::atomic<bool> m_stop{false};
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

// One call uses the pool at a time; a second caller meanwhile runs alone.
std::mutex g_poolInUse;

} // namespace

int threadCount()
{
    const int n = g_threadOverride.load();
    return n > 0 ? n : defaultThreadCount();
}

void setThreadCount(int n)
{
    g_threadOverride = n > 0 ? qMin(n, kMaxThreads) : 0;
}

int rowBandCount(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    if (qint64(width) * height < kParallelMinPixels)
        return 1;
    // Four bands per thread even out a core that is busy with other work
    // (the others take its bands); never an empty band.
    return qMin(height, kBandsPerThread * threadCount());
}

void parallelRows(int width, int height, const std::function<void(const KvRowBand&)>& fn)
{
    const int bands = rowBandCount(width, height);
    if (bands == 0)
        return;
    Job job;
    job.fn = &fn;
    job.width = width;
    job.height = height;
    job.bands = bands;
    job.workers = qMin(threadCount(), bands) - 1;
    std::unique_lock<std::mutex> inUse(g_poolInUse, std::defer_lock);
    if (job.workers > 0 && !t_inBand && inUse.try_lock())
        pool().run(job);
    else
        runBands(job);
    if (job.error)
        std::rethrow_exception(job.error);
}
