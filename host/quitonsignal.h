// kvQuitOnSignal: SIGTERM and SIGINT end the event loop as File > Quit does,
// so that everything is torn down in order and the album deletes its files.
// The handler only writes the signal's number into a pipe; the event loop
// reads it and exits with status 128 + the number, as a shell reports it.
#pragma once

class QObject;

// Installs the handlers; `parent` owns the notifier. False when the pipe or
// a handler cannot be set up.
bool kvQuitOnSignal(QObject* parent);
