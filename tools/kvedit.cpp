// kvedit: the batch form of the Render Editor. Loads one or two images into
// the editor's layers, applies the settings given on the command line,
// composes the result with the editor's own code and writes it.
#include "tools/kveditoptions.h"
#include "tools/kveditsequence.h"

#include "editing/composition.h"
#include "editing/editlayer.h"
#include "editing/editorstate.h"
#include "filters/standardfilters.h"

#include "fileio/filenamecodec.h"
#include "fileio/imagefileread.h"
#include "fileio/imagefilewrite.h"

#include <QCoreApplication>

#include <cstdio>
#include <new>

namespace {

const QString kNoMemory = QStringLiteral("not enough memory to compose the result");

// Writes the options into the layer the way the editor's controls do.
void applyLayerOptions(KvEditLayer& layer, const KvLayerOptions& options,
                       const KvImageFilterList& filters)
{
    if (!options.settingsGiven)
        return;
    layer.setSettings(options.settings);
    const int pos = options.settings.filterPos;
    if (KvImageFilter* filter = filterAtPosition(filters, pos)) {
        // Its options as its panel would set them, then the layer's choice.
        options.filterSettings.applyTo(filter);
        layer.setFilter(filter, pos);
    }
    // Choosing a type on the Levels tab recomputes the source histogram.
    if (options.levelsGiven)
        layer.computeHistograms();
    layer.applyAdjustments();
}

// One run on the files the options name; returns the exit status, with a
// one-line message in error when it is not 0.
int editImages(const KvEditOptions& options, QString& error)
{
    const auto fail = [&error](int status, const QString& message) {
        error = message;
        return status;
    };
    const QByteArray format = kvImageFormatForPath(options.output);
    if (format.isEmpty())
        return fail(ExitUsage,
                    QStringLiteral("cannot tell an image format from the extension of '%1'")
                        .arg(options.output));

    QImage primaryImage;
    QImage secondaryImage;
    if (!kvReadImageFile(options.primary.file, primaryImage, error, options.maxPixels))
        return ExitUnreadable;
    if (options.secondary
        && !kvReadImageFile(options.secondary->file, secondaryImage, error, options.maxPixels))
        return ExitUnreadable;

    // One filter list per layer index, as the editor keeps them.
    KvImageFilterList filters[2];
    createStandardFilters(filters[0], nullptr, nullptr);
    createStandardFilters(filters[1], nullptr, nullptr);

    KvEditorState state;
    state.activeLayer = options.activeLayer;
    state.blend = options.blend;

    state.primaryLayer->setImage(primaryImage);
    applyLayerOptions(*state.primaryLayer, options.primary, filters[0]);
    if (options.secondary) {
        state.secondaryLayer->setImage(secondaryImage);
        applyLayerOptions(*state.secondaryLayer, *options.secondary, filters[1]);
    }

    KvComposedResult result = composeLayers(state);
    // The inputs were read, so no result means an allocation failed.
    if (result.image.isNull())
        return fail(ExitUnreadable, kNoMemory);
    if (options.keepAlpha && result.alphaBuffer)
        result.image.reinterpretAsFormat(QImage::Format_ARGB32);
    if (!kvWriteImageFile(options.output, result.image, format, -1, &error))
        return ExitWriteFailed;
    return ExitOk;
}

// The same, with a failed allocation as that frame's failure: the frames
// that other jobs are doing go on.
int editImagesInMemory(const KvEditOptions& options, QString& error)
{
    try {
        return editImages(options, error);
    } catch (const std::bad_alloc&) {
        error = kNoMemory;
        return ExitUnreadable;
    }
}

int run(const QStringList& args)
{
    KvEditOptions options;
    QString error;
    if (!parseEditArguments(args, options, error))
        return failWith(ExitUsage, error);
    if (options.help) {
        std::fputs(qPrintable(editUsage()), stdout);
        return ExitOk;
    }
    return runEdit(options, editImagesInMemory);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    kvUseByteExactFileNames();
    QStringList args = app.arguments();
    args.removeFirst();
    try {
        return run(args);
    } catch (const std::bad_alloc&) {
        return failWith(ExitUnreadable, kNoMemory);
    }
}
