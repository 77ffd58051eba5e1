// libtiff's error and warning handlers, set on the loaded library.
#include "fileio/librarymessagerouting.h"

#include "fileio/libraryoutput.h"

#include <QString>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

namespace {

// libtiff's handler type and setters, unchanged across its releases.
using TiffHandler = void (*)(const char* module, const char* format, va_list args);
using TiffSetHandler = TiffHandler (*)(TiffHandler);

// As libtiff's own handlers word it: "TIFFReadDirectory: Failed to read
// directory at offset 12296." and "Module: Warning, ...".
void routeTiffLine(const char* module, const char* kind, const char* format, va_list args)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    // Qt's reader opens every file under the name "foo", which tells nothing.
    const bool named = module && std::strcmp(module, "foo") != 0;
    QString line = named ? QString::fromLocal8Bit(module) + QLatin1String(": ") : QString();
    kvTakeRoutedLibraryLine(line + QLatin1String(kind) + QString::fromLocal8Bit(text)
                            + QLatin1Char('.'));
}

void tiffError(const char* module, const char* format, va_list args)
{
    routeTiffLine(module, "", format, args);
}

void tiffWarning(const char* module, const char* format, va_list args)
{
    routeTiffLine(module, "Warning, ", format, args);
}

// The library the reader's plug-in loaded; never loaded here.
bool routeTiff()
{
    void* tiff = nullptr;
    for (const char* name : {"libtiff.so.6", "libtiff.so.5"}) {
        if ((tiff = ::dlopen(name, RTLD_LAZY | RTLD_NOLOAD)))
            break;
    }
    if (!tiff)
        return false;
    const auto setError = reinterpret_cast<TiffSetHandler>(::dlsym(tiff, "TIFFSetErrorHandler"));
    const auto setWarning = reinterpret_cast<TiffSetHandler>(
        ::dlsym(tiff, "TIFFSetWarningHandler"));
    if (!setError || !setWarning)
        return false;
    setError(tiffError);
    setWarning(tiffWarning);
    return true;
}

} // namespace

bool kvRouteLibraryMessages(const QByteArray& format)
{
    if (!kvLibraryOutputCaptured() || (format != "tif" && format != "tiff"))
        return false;
    static std::once_flag tried;
    static bool routed = false;
    std::call_once(tried, [] { routed = routeTiff(); });
    return routed;
}
