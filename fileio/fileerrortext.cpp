// Texts for errno values.
#include "fileio/fileerrortext.h"

#include <cerrno>
#include <cstring>

// Turns an errno value into a short message, with fixed texts for common file errors and
// strerror() decoded from the local encoding for others.
QString kvFileErrorText(int errnum)
{
    switch (errnum) {
    case ENOENT:
        return QStringLiteral("no such file");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case EISDIR:
        return QStringLiteral("is a directory");
    case ENOMEM:
        return QStringLiteral("not enough memory");
    default:
        return QString::fromLocal8Bit(std::strerror(errnum));
    }
}
