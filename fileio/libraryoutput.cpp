// The drained standard-error pipe and the scopes that claim its lines.
#include "fileio/libraryoutput.h"

#include "fileio/librarymessage.h"

#include <QByteArray>
#include <QtGlobal>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

// The sanitizers' runtimes, when linked in, write their reports to the real
// standard error: a report written into the pipe would die with the process.
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

namespace {

// The scope's bounds, written into the stream itself so that the drain
// thread sees them in the order of the lines around them. The newline in
// front ends a line a library left open.
const QByteArray kOpenMark = QByteArrayLiteral("\x01kv-library-output-open");
const QByteArray kCloseMark = QByteArrayLiteral("\x01kv-library-output-close");

struct Capture
{
    int realFd = -1;
    int readFd = -1;
    std::FILE* realStream = nullptr;
    std::mutex scope; // one open scope at a time
    std::mutex state; // the fields below, shared with the drain thread
    std::condition_variable closed;
    bool inScope = false;
    quint64 closeCount = 0;
    QStringList lines;
};

Capture* capture = nullptr;
thread_local KvLibraryOutputScope* threadScope = nullptr;

void writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        p += n;
        left -= n;
    }
}

void takeLine(Capture& c, const QByteArray& line)
{
    std::lock_guard<std::mutex> lock(c.state);
    if (line == kOpenMark) {
        c.inScope = true;
        c.lines.clear();
    } else if (line == kCloseMark) {
        c.inScope = false;
        ++c.closeCount;
        c.closed.notify_all();
    } else if (line.isEmpty()) {
        return;
    } else if (c.inScope) {
        c.lines.append(QString::fromLocal8Bit(line));
    } else if (!kvIsHarmlessLibraryLine(QString::fromLocal8Bit(line))) {
        writeAll(c.realFd, line + '\n');
    }
}

void drain(Capture& c)
{
    QByteArray pending;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(c.readFd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        pending.append(buffer, int(n));
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            takeLine(c, pending.left(end));
            pending.remove(0, end + 1);
        }
    }
}

// Waits until the drain thread has taken every line written so far. A close
// mark outside a scope only counts.
void waitForDrain(Capture& c, std::chrono::milliseconds patience)
{
    std::unique_lock<std::mutex> lock(c.state);
    const quint64 wanted = c.closeCount + 1;
    lock.unlock();
    writeAll(STDERR_FILENO, '\n' + kCloseMark + '\n');
    lock.lock();
    // The drain thread only stops when the pipe breaks; never wait for ever.
    c.closed.wait_for(lock, patience, [&] { return c.closeCount >= wanted; });
}

// Lines written just before the tool ends reach the real standard error.
void drainAtExit()
{
    if (capture && capture->scope.try_lock()) {
        waitForDrain(*capture, std::chrono::seconds(1));
        capture->scope.unlock();
    }
}

// Qt's messages that no read collects go straight to the real standard
// error, so that a line from another thread never lands in a read's scope.
void toRealStandardError(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString line = qFormatLogMessage(type, context, message);
    std::fprintf(capture->realStream, "%s\n", line.toLocal8Bit().constData());
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

bool kvCaptureLibraryOutput()
{
    if (capture)
        return true;
    // With no standard error the pipe would take descriptor 2 itself.
    if (::fcntl(STDERR_FILENO, F_GETFD) < 0)
        return false;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    const int realFd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    std::FILE* realStream = realFd >= 0 ? ::fdopen(realFd, "w") : nullptr;
    if (!realStream || ::dup2(ends[1], STDERR_FILENO) < 0) {
        if (realStream)
            std::fclose(realStream);
        else if (realFd >= 0)
            ::close(realFd);
        ::close(ends[0]);
        ::close(ends[1]);
        return false;
    }
    ::close(ends[1]);
    std::setvbuf(realStream, nullptr, _IONBF, 0);
    // Kept for the life of the process: the drain thread outlives main.
    auto* c = new Capture;
    c->realFd = realFd;
    c->readFd = ends[0];
    c->realStream = realStream;
    capture = c;
    std::thread([c] { drain(*c); }).detach();
    std::atexit(drainAtExit);
    qInstallMessageHandler(toRealStandardError);
    if (__sanitizer_set_report_fd)
        __sanitizer_set_report_fd(reinterpret_cast<void*>(intptr_t(realFd)));
    return true;
}

bool kvLibraryOutputCaptured()
{
    return capture != nullptr;
}

std::FILE* kvToolErrorStream()
{
    return capture ? capture->realStream : stderr;
}

KvLibraryOutputScope::KvLibraryOutputScope() : m_outer(threadScope)
{
    threadScope = this;
}

KvLibraryOutputScope::~KvLibraryOutputScope()
{
    close();
    threadScope = m_outer;
}

void kvTakeRoutedLibraryLine(const QString& line)
{
    if (threadScope)
        threadScope->m_routed.append(line);
    else if (!kvIsHarmlessLibraryLine(line))
        std::fprintf(kvToolErrorStream(), "%s\n", line.toLocal8Bit().constData());
}

void KvLibraryOutputScope::open()
{
    if (m_open || !capture)
        return;
    capture->scope.lock();
    m_open = true;
    writeAll(STDERR_FILENO, '\n' + kOpenMark + '\n');
}

QStringList KvLibraryOutputScope::close()
{
    QStringList lines;
    lines.swap(m_routed);
    if (!m_open)
        return lines;
    m_open = false;
    Capture& c = *capture;
    waitForDrain(c, std::chrono::seconds(5));
    {
        std::lock_guard<std::mutex> lock(c.state);
        lines = c.lines + lines;
        c.lines.clear();
    }
    c.scope.unlock();
    return lines;
}
