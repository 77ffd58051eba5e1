// Libraries that take a message callback print through ours while the tools
// capture their output, and the message reaches the scope of the thread that
// decodes: such reads need no process-wide lock. libtiff is one: Qt's TIFF
// reader leaves its default handlers, which print.
#pragma once

#include <QByteArray>

// True when what the decoder of `format` says is routed to the reading
// thread's KvLibraryOutputScope: capture is on and the library, already
// loaded by the reader, took our callbacks. Call once the reader is made.
bool kvRouteLibraryMessages(const QByteArray& format);
