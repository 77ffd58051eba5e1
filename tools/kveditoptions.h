// Command line of kvedit: what to load, which settings to apply to each
// layer, how to blend and where to write. Parsing only; no image work.
#pragma once

#include "editing/filtersettings.h"
#include "editing/layersettings.h"
#include "imaging/blend.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct KvLayerOptions
{
    QString file;
    // Defaults but for the options given, as a freshly loaded layer holds them.
    KvLayerSettings settings;
    KvFilterSettings filterSettings;
    bool levelsGiven = false;
    // Any setting given: the whole chain runs, as after an edit in the editor.
    bool settingsGiven = false;
};

// The exit statuses of a run.
enum ExitStatus { ExitOk = 0, ExitUsage = 2, ExitUnreadable = 3, ExitWriteFailed = 4 };

struct KvEditOptions
{
    KvLayerOptions primary;
    std::optional<KvLayerOptions> secondary;
    int activeLayer = 0;
    KvBlendSettings blend;
    bool keepAlpha = false;
    // Inputs wider or higher than this are refused before they are decoded.
    int maxPixels = 16384;
    QString output;
    // Sequences: the frames chosen (empty: those of the input sequence on
    // disk), frames done at once (0: one per core), outputs left alone.
    std::vector<int> frames;
    int jobs = 0;
    bool skipExisting = false;
    bool help = false;
};

// Fills options from the arguments (program name excluded). Returns false
// with a one-line message in error for bad usage or values.
bool parseEditArguments(const QStringList& args, KvEditOptions& options, QString& error);

QString editUsage();
