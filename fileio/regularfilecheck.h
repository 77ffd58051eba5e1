// Whether a path names a regular file: anything else (a FIFO, a device, a
// directory) can block or misbehave when it is opened as an image file.
#pragma once

#include <QString>

// Empty when `path` is a regular file or a symbolic link to one; otherwise why
// not: "no such file", "is a directory", "not a regular file", "permission
// denied".
QString kvRegularFileProblem(const QString& path);

// Empty when `path` does not exist yet or is a regular file (or a link to
// one), so that writing there makes or replaces a plain file; otherwise why
// it may not be written.
QString kvWritableTargetProblem(const QString& path);
