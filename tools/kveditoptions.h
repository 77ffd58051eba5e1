// Command line of kvedit: what to load, which settings to apply to each
// layer, how to blend and where to write. Parsing only; no image work.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A filter chosen by name, with the option to set on it (none: keep the
// filter's own defaults).
struct KvFilterChoice
{
    int pos = -1; // position in the standard filter list
    int strengthPreset = -1; // convolution filters: 0 Low, 1 Medium, 2 High, 3 Custom
    float customStrength = 1.0f;
    int grayMode = -1; // Convert To Gray
};

struct KvLevelsChoice
{
    int type = 8;
    float min = 0.0f;
    float mid = 0.5f;
    float max = 1.0f;
};

struct KvLayerOptions
{
    QString file;
    std::optional<int> colorType;
    float colorValues[3] = {1.0f, 1.0f, 1.0f};
    std::optional<float> contrast;
    std::optional<float> brightness;
    std::optional<float> gamma;
    std::optional<KvFilterChoice> filter;
    std::optional<KvLevelsChoice> levels;
    std::optional<int> flipDir;
    std::optional<int> rotStep;

    // Any setting given: the whole chain runs, as after an edit in the editor.
    bool hasSettings() const;
};

// The exit statuses of a run.
enum ExitStatus { ExitOk = 0, ExitUsage = 2, ExitUnreadable = 3, ExitWriteFailed = 4 };

struct KvEditOptions
{
    KvLayerOptions primary;
    std::optional<KvLayerOptions> secondary;
    int activeLayer = 0;
    int blendType = 0;
    float blendStrength = 1.0f;
    float blendMin = 0.25f;
    float blendMax = 0.75f;
    int blendAlignH = 1;
    int blendAlignV = 32;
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
