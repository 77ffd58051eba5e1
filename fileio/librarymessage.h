// Reading what a decoding library printed: which lines are harmless
// warnings, and the short reason a failed read gives for the rest.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A warning that says nothing about whether the image is right (libpng's
// "iCCP: known incorrect sRGB profile", libtiff's "Warning, unknown field").
bool kvIsHarmlessLibraryLine(const QString& line);

// The first line that is not harmless, as "libpng: IDAT: CRC error": the
// library named after the image format, its own prefix and any source
// location dropped. Empty when the library said nothing of note.
QString kvLibraryReason(const QStringList& lines, const QByteArray& format);

// False for the formats decoded by Qt's own code, or through a library whose
// messages Qt routes to its message handler (libjpeg): their reads need no
// KvLibraryOutputScope.
bool kvDecoderMayPrint(const QByteArray& format);
