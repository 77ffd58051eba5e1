// What decoding libraries print on standard error themselves (libpng's
// errors, libtiff's, the JPEG XL and AV1 decoders'), caught in the
// command-line tools so that they print only their own words. Once capture
// is on, file descriptor 2 is a pipe drained by a thread: a line written
// while a read holds a KvLibraryOutputScope open belongs to that read; any
// other line goes on to the real standard error, harmless warnings dropped.
// Programs that never turn capture on (the host, the plug-in) keep their
// standard error, and the scope does nothing there.
#pragma once

#include <QStringList>

#include <cstdio>

// Turns capture on for the rest of the process; false, with nothing
// changed, when a pipe or the thread cannot be made.
bool kvCaptureLibraryOutput();

// Whether capture is on.
bool kvLibraryOutputCaptured();

// The real standard error, for the tool's own messages and progress; plain
// stderr while capture is off.
std::FILE* kvToolErrorStream();

// The library lines of one read. Opening takes a process-wide lock, so one
// read at a time prints into its scope; reads that never open one (decoders
// that stay quiet, or whose messages are routed to the reading thread) are
// not held up.
class KvLibraryOutputScope
{
public:
    KvLibraryOutputScope();
    ~KvLibraryOutputScope();
    KvLibraryOutputScope(const KvLibraryOutputScope&) = delete;
    KvLibraryOutputScope& operator=(const KvLibraryOutputScope&) = delete;

    // From here on what a library prints belongs to this read; again is a no-op.
    void open();
    // Waits until every line written before the call has been drained, and
    // returns the lines of the scope, with those routed to it on its thread.
    QStringList close();

private:
    friend void kvTakeRoutedLibraryLine(const QString& line);

    bool m_open = false;
    QStringList m_routed;
    KvLibraryOutputScope* m_outer = nullptr;
};

// A line a library gave its message callback on this thread (libtiff's):
// it belongs to the innermost scope of the thread, or goes on to the real
// standard error, harmless warnings dropped.
void kvTakeRoutedLibraryLine(const QString& line);
