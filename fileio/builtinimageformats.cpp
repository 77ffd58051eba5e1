// kvIsBuiltinImageFormat: Qt Gui's own handlers.
#include "fileio/builtinimageformats.h"

#include <QByteArrayList>

bool kvIsBuiltinImageFormat(const QByteArray& format)
{
    // Built once, on the first call; the match is exact, so "PNG" is not found.
    static const QByteArrayList builtin = {"png", "bmp", "pbm", "pgm", "ppm", "xbm", "xpm"};
    return builtin.contains(format);
}
