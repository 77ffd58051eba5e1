// Command line of kvedit: what to load, which settings to apply to each
// layer (from a look and from options), how to blend and where to write.
// Parsing only; no image work.
#pragma once

#include "editing/lookpreset.h"
#include "fileio/imagefileread.h"
#include "fileio/imagewriteoptions.h"

#include <QString>
#include <QStringList>

#include <vector>

// The exit statuses of a run.
enum ExitStatus { ExitOk = 0, ExitUsage = 2, ExitUnreadable = 3, ExitWriteFailed = 4 };

struct KvEditOptions
{
    QString primaryFile;
    QString secondaryFile; // empty: no Secondary image
    // Every setting: a look read with --look, then the options after it. A
    // layer given no setting is shown as loaded; any setting runs its chain.
    KvLook look;
    // --save-look: where to write the look; without --output nothing else runs.
    QString saveLookFile;
    bool keepAlpha = false;
    // A cut-short input is refused unless its partial picture is asked for;
    // EXIF orientation is applied unless the stored pixels are.
    bool allowIncomplete = false;
    bool noAutoOrient = false;
    // Inputs wider or higher than this are refused before they are decoded.
    int maxPixels = 16384;
    QString output;
    // --quality and --compression: how the output is encoded.
    KvImageWriteOptions writeOptions;
    // Sequences: the frames chosen (empty: those of the input sequence on
    // disk), frames done at once (0: one per core), outputs left alone.
    std::vector<int> frames;
    int jobs = 0;
    bool skipExisting = false;
    // Threads for the pixel work of one image (0: KV_THREADS, else the cores).
    int threads = 0;
    bool help = false;
    // --list-layers FILE: print a float image's layers and channels, nothing else.
    QString listLayersFile;
    // --ocio-config FILE: the OpenColorIO config of the ocio: views (empty: $OCIO).
    QString ocioConfig;
};

// How the options read an input.
KvImageReadOptions readOptions(const KvEditOptions& options);

// Fills options from the arguments (program name excluded). Returns false
// with a one-line message in error for bad usage or values.
bool parseEditArguments(const QStringList& args, KvEditOptions& options, QString& error);

QString editUsage();
