// Reading and mapping a float source.
#include "editing/floatsource.h"

#include "floatimage/floatimagereader.h"
#include "imaging/viewtransform.h"
#include "ocio/displaymapping.h"
#include "ocio/ocioconfig.h"

namespace {

// Reads one layer of a float file and maps its pixels to an 8-bit image, through a built-in view
// or an OpenColorIO display and view. kvReadFloatSource() fills the float image;
// kvMapFloatSource() then checks the view's name, turns the source into view settings and takes
// one of the two roads. The name check and the conversion both use splitOcioView(), so they parse
// a name alike.
const QString kOcioPrefix = QStringLiteral("ocio:");

// "DISPLAY/VIEW" after the prefix; false unless both are there.
bool splitOcioView(const QString& text, QString& display, QString& view)
{
    if (!text.startsWith(kOcioPrefix))
        return false;
    const QString rest = text.mid(kOcioPrefix.size());
    const int slash = rest.indexOf(QLatin1Char('/'));
    // Only the first slash splits: "ocio:sRGB/Film/Soft" gives display "sRGB" and view
    // "Film/Soft". Without a slash the index is -1, for which left() returns the whole text; the
    // view is then empty and the result false.
    display = rest.left(slash);
    view = slash < 0 ? QString() : rest.mid(slash + 1);
    return !display.isEmpty() && !view.isEmpty();
}

bool fail(QString* error, const QString& message)
{
    // A null error means the caller wants no message; the result is false either way, so callers
    // can return this call directly.
    if (error)
        *error = message;
    return false;
}

// The OpenColorIO road; the built-in views never come here. A view named
// explicitly never falls back to a built-in one.
bool mapThroughOcio(const KvFloatImage& image, const KvViewSettings& settings,
                    const QString& ocioConfig, QImage& target, QString* error)
{
    QString problem;
    const std::shared_ptr<const KvOcioConfig> config = kvSharedOcioConfig(ocioConfig, &problem);
    // A message from the loader wins; an empty one is replaced by the hint on how to name a
    // config.
    if (!config)
        return fail(error,
                    problem.isEmpty() ? QStringLiteral("OpenColorIO views need a config: "
                                                       "--ocio-config FILE or $OCIO")
                                      : problem);
    // mapped keeps the buffer alive while target lets go of it; a second holder would make QImage
    // copy the pixels on the first write.
    QImage mapped = target;
    target = QImage(); // shares no buffer: apply may reuse it
    if (!config->apply(image.pixels(), settings, mapped, &problem)) {
        target = mapped;
        return fail(error, problem);
    }
    target = std::move(mapped);
    return true;
}

} // namespace

bool kvIsSourceViewName(const QString& text)
{
    QString display;
    QString view;
    return kViewChoices.byName(text.toUtf8().constData()) || splitOcioView(text, display, view);
}

KvViewSettings kvSourceViewSettings(const KvSourceSettings& source)
{
    KvViewSettings settings;
    settings.exposure = double(source.exposure);
    settings.gamma = double(source.gamma);
    // A built-in name is tried first. The result of the split is not looked at here, so a caller
    // must have passed the name through kvIsSourceViewName() to know that both parts are set.
    if (const KvChoice* c = kViewChoices.byName(source.view.toUtf8().constData()))
        settings.view = KvView(c->id);
    else
        splitOcioView(source.view, settings.ocioDisplay, settings.ocioView);
    return settings;
}

bool kvReadFloatSource(const QString& path, const QString& layer, const QSize& maxSize,
                       KvFloatImage& image, QString* error)
{
    KvFloatImageReader reader(path);
    reader.setMaxSize(maxSize);
    // A named layer is looked up before any pixels are read, so a missing one gets a message with
    // its name. An empty name skips this and leaves the choice to the reader.
    if (!layer.isEmpty()) {
        KvFloatFileInfo info;
        if (!reader.readInfo(info))
            return fail(error, reader.errorString());
        if (!info.layer(layer))
            return fail(error, QStringLiteral("'%1' has no layer '%2'").arg(path, layer));
    }
    if (!reader.read(image, layer))
        return fail(error, reader.errorString());
    return true;
}

bool kvMapFloatSource(const KvFloatImage& image, const KvSourceSettings& source,
                      const QString& ocioConfig, QImage& target, QString* error)
{
    if (!kvIsSourceViewName(source.view))
        return fail(error, QStringLiteral("no view '%1'").arg(source.view));
    const KvViewSettings settings = kvSourceViewSettings(source);
    if (settings.usesOcio())
        return mapThroughOcio(image, settings, ocioConfig, target, error);
    QImage mapped = target;
    target = QImage(); // shares no buffer: apply may reuse it
    if (!KvViewTransform(settings).apply(image.pixels(), mapped)) {
        // Hands the image back, or a failed mapping would leave target null.
        target = mapped;
        return fail(error, QStringLiteral("not enough memory to map the float source"));
    }
    target = std::move(mapped);
    return true;
}
