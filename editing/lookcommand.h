// The kvedit command line that gives a look's result from image files, as
// "Copy as kvedit Command" puts it on the clipboard.
#pragma once

#include "editing/lookpreset.h"

#include <QString>
#include <QStringList>

// The arguments after the program name: the Primary file and its layer's
// options, the Secondary's when secondaryFile is not empty, the blend and
// the output. Only settings away from the defaults are named; a layer whose
// settings are all defaults but that has been recomputed gets "--flip none",
// which runs its stage chain as the editor did.
QStringList lookCommandArguments(const KvLook& look, const QString& primaryFile,
                                 const QString& secondaryFile, const QString& outputFile);

// One word for a POSIX shell: as it is when it holds only characters no
// shell treats specially, else in single quotes.
QString shellQuoted(const QString& word);
// The words, each quoted, joined by spaces.
QString shellCommandLine(const QStringList& words);
