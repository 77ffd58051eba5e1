// kvedit: the batch form of the Render Editor. Loads one or two images into
// the editor's layers, applies the settings given on the command line,
// composes the result with the editor's own code and writes it.
#include "editing/composition.h"
#include "editing/editlayer.h"
#include "editing/editorstate.h"
#include "editing/filtertable.h"
#include "editing/floatsource.h"
#include "editing/lookstate.h"
#include "engine/parallelrows.h"
#include "fileio/filenamecodec.h"
#include "fileio/imagefileread.h"
#include "fileio/imagefilewrite.h"
#include "fileio/libraryoutput.h"
#include "floatimage/floatfileinfo.h"
#include "floatimage/floatimagereader.h"
#include "tools/chunkstatus.h"
#include "tools/farmoptions.h"
#include "tools/farmsubmit.h"
#include "tools/kveditoptions.h"
#include "tools/kveditsequence.h"
#include "tools/leftovertemporaries.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <new>

namespace {

const QString kNoMemory = QStringLiteral("not enough memory to compose the result");

// Reads an input into its layer: an EXR or HDR as float, in the layer its
// options name, anything else as the editor reads an image file.
bool loadLayer(const KvEditOptions& options, const QString& file,
               const std::optional<KvLookLayer>& look, KvEditLayer& layer, QString& error)
{
    layer.setOcioConfig(options.ocioConfig);
    if (!KvFloatImageReader::isFloatImageFile(file)) {
        QImage image;
        if (!kvReadImageFile(file, image, error, readOptions(options)))
            return false;
        layer.setImage(std::move(image));
        return true;
    }
    const QString name = look ? look->settings.source.layer : QString();
    const QSize limit(options.maxPixels, options.maxPixels);
    KvFloatImage image;
    if (!kvReadFloatSource(file, name, limit, image, &error))
        return false;
    if (!layer.setFloatImage(std::move(image), name)) {
        error = layer.sourceError();
        return false;
    }
    layer.setSourceFile(file);
    layer.setFloatReadLimit(limit);
    return true;
}

// A mapping the look asks for that could not be made (an OpenColorIO view
// without its config).
bool mappingFailed(const KvEditorState& state, QString& error)
{
    for (const KvEditLayer* layer : {state.primaryLayer.get(), state.secondaryLayer.get()}) {
        if (!layer->sourceError().isEmpty()) {
            error = layer->sourceError();
            return true;
        }
    }
    return false;
}

// The result of the files the options name, composed by the editor's own
// code; returns the exit status, with a one-line message in error when it
// is not 0. The layers end here: the source images are freed before the
// result is written, so a frame never holds them beside the encoder's
// buffers.
int composeFiles(const KvEditOptions& options, KvComposedResult& result, QString& error)
{
    // The images as loaded, then the settings as the editor's "Load Look"
    // writes them. Each layer takes over its decoded file image, and the
    // second file is read once the first is held: one decoded image at a
    // time.
    KvEditorState state;
    KvLook look = options.look;
    if (!loadLayer(options, options.primaryFile, look.primary, *state.primaryLayer, error))
        return ExitUnreadable;
    const bool hasSecondary = !options.secondaryFile.isEmpty();
    if (hasSecondary) {
        if (!loadLayer(options, options.secondaryFile, look.secondary, *state.secondaryLayer,
                       error))
            return ExitUnreadable;
    } else {
        look.secondary.reset();
    }

    // One filter list per layer index, as the editor keeps them.
    KvImageFilterList filters[2];
    createStandardFilters(filters[0], nullptr, nullptr);
    createStandardFilters(filters[1], nullptr, nullptr);
    applyLookToState(look, state, filters[0], filters[1]);
    if (mappingFailed(state, error))
        return ExitUnreadable;

    result = composeLayers(state);
    // The inputs were read, so no result means an allocation failed.
    if (result.image.isNull()) {
        error = kNoMemory;
        return ExitUnreadable;
    }
    return ExitOk;
}

// One run on the files the options name; returns the exit status, with a
// one-line message in error when it is not 0. With finish given, the
// output's sync and rename are left there.
int editImages(const KvEditOptions& options, QString& error, KvEditFinish* finish)
{
    const QByteArray format = kvImageFormatForPath(options.output);
    if (format.isEmpty()) {
        error = QStringLiteral("cannot tell an image format from the extension of '%1'")
                    .arg(options.output);
        return ExitUsage;
    }
    KvComposedResult result;
    const int status = composeFiles(options, result, error);
    if (status != ExitOk)
        return status;
    if (options.keepAlpha && result.alphaBuffer)
        result.image.reinterpretAsFormat(QImage::Format_ARGB32);
    std::shared_ptr<KvSafeFileWriter> file = kvStartImageFile(options.output, result.image, format,
                                                              options.writeOptions, &error);
    if (!file)
        return ExitWriteFailed;
    file->setKeepCached(false);
    const KvEditFinish commit = [file](QString& commitError) {
        return kvFinishImageFile(*file, &commitError) ? ExitOk : ExitWriteFailed;
    };
    if (finish) {
        *finish = commit;
        return ExitOk;
    }
    return commit(error);
}

// The same, with a failed allocation as that frame's failure: the frames
// that other jobs are doing go on.
int editImagesInMemory(const KvEditOptions& options, QString& error, KvEditFinish* finish)
{
    try {
        return editImages(options, error, finish);
    } catch (const std::bad_alloc&) {
        error = kNoMemory;
        return ExitUnreadable;
    }
}

// --list-layers: the file's format and size, then one line a layer.
int listLayers(const KvEditOptions& options)
{
    KvFloatImageReader reader(options.listLayersFile);
    reader.setMaxSize(QSize(options.maxPixels, options.maxPixels));
    KvFloatFileInfo info;
    if (!reader.readInfo(info))
        return failWith(ExitUnreadable, reader.errorString());
    const QString text = QStringLiteral("%1, %2 x %3, %4 part(s)\n%5\n")
                             .arg(info.format)
                             .arg(info.size.width())
                             .arg(info.size.height())
                             .arg(info.parts)
                             .arg(info.listing());
    std::fputs(qPrintable(text), stdout);
    return ExitOk;
}

int run(const QStringList& allArgs)
{
    // The farm's options first; the rest is kvedit's own command line.
    KvFarmOptions farm;
    QStringList args;
    QString error;
    if (!takeFarmArguments(allArgs, farm, args, error))
        return failWith(ExitUsage, error);
    if (farm.onJobFolder())
        return runOnJobFolder(farm);
    KvEditOptions options;
    if (!parseEditArguments(args, options, error))
        return failWith(ExitUsage, error);
    if (options.help) {
        std::fputs(qPrintable(editUsage() + farmUsage()), stdout);
        return ExitOk;
    }
    if (!options.listLayersFile.isEmpty())
        return listLayers(options);
    setThreadCount(options.threads);
    if (!options.saveLookFile.isEmpty()
        && !writeLookFile(options.saveLookFile, options.look, error))
        return failWith(ExitWriteFailed, error);
    if (options.output.isEmpty())
        return ExitOk;
    if (farm.submit != KvFarmOptions::NoSubmit)
        return submitShot(options, farm);
    if (!farm.statusFile.isEmpty())
        removeLeftoverTemporaries(options.output, options.frames);
    KvChunkStatusFile status(farm.statusFile, options.frames);
    return status.finish(
        runEdit(options, editImagesInMemory, [&status](int frame, const KvFrameOutcome& outcome) {
            status.frameDone(frame, outcome);
        }));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    kvUseByteExactFileNames();
    // Decoders that print for themselves are heard in the read's error.
    kvCaptureLibraryOutput();
    QStringList args = app.arguments();
    args.removeFirst();
    try {
        return run(args);
    } catch (const std::bad_alloc&) {
        return failWith(ExitUnreadable, kNoMemory);
    }
}
