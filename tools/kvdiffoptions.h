// Command line of kvdiff: the two images, what to write and the limits that
// decide the exit status. Parsing only; no image work.
#pragma once

#include "fileio/imagefileread.h"
#include "imaging/viewtransform.h"

#include <QString>
#include <QStringList>

#include <optional>

// kvdiff's exit statuses.
enum ExitStatus {
    ExitSame = 0,
    ExitDifferent = 1,
    ExitUsage = 2,
    ExitUnreadable = 3,
    ExitWriteFailed = 4
};

// --threshold, --fail-max and --warn-max as given, read once it is known
// what is compared: linear units when two float images are compared as
// float, levels of 0 to 255 otherwise.
struct KvDiffLimits
{
    std::optional<QString> threshold;
    std::optional<QString> failMax;
    std::optional<QString> warnMax;
};

// The limits in linear units: numbers of 0 or more.
struct KvDiffLinearLimits
{
    std::optional<double> threshold;
    std::optional<double> failMax;
    std::optional<double> warnMax;
};

struct KvDiffOptions
{
    QString imageA;
    QString imageB;
    QString output;
    int gain = 1;
    KvDiffLimits limits;
    // The limits as levels (settleByteLimits). Threshold given: differing
    // pixels are those above it, and --output writes the Difference
    // Highlight picture.
    std::optional<int> threshold;
    std::optional<int> failMax;
    std::optional<double> failPercent;
    // Within the fail limits, a largest difference above this is a warning
    // (the result says so; the exit status stays 0).
    std::optional<int> warnMax;
    // Colour compared as premultiplied by alpha, as other comparison tools
    // do; straight RGBA by default.
    bool premultiplied = false;
    bool alignTopLeft = false; // --align top-left; centred by default
    bool json = false;
    KvImageReadOptions read;
    // The layer of the float inputs; "" is the default one.
    QString layer;
    // How a float input is shown when it is compared as shown; `shown` says
    // that --exposure, --view or --display-gamma asked for that.
    KvViewSettings view;
    bool shown = false;
    bool help = false;
};

// Fills options from the arguments (program name excluded). Returns false
// with a one-line message in error for bad usage or values.
bool parseDiffArguments(const QStringList& args, KvDiffOptions& options, QString& error);

// Sets the levels from the limits: whole numbers from 0 to 255, else
// false with the message.
bool settleByteLimits(KvDiffOptions& options, QString& error);
bool linearLimits(const KvDiffOptions& options, KvDiffLinearLimits& limits, QString& error);

QString diffUsage();
