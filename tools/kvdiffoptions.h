// Command line of kvdiff: the two images, what to write and the limits that
// decide the exit status. Parsing only; no image work.
#pragma once

#include "fileio/imagefileread.h"

#include <QString>
#include <QStringList>

#include <optional>

struct KvDiffOptions
{
    QString imageA;
    QString imageB;
    QString output;
    int gain = 1;
    // Given: differing pixels are those above it, and --output writes the
    // Difference Highlight picture.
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
    bool help = false;
};

// Fills options from the arguments (program name excluded). Returns false
// with a one-line message in error for bad usage or values.
bool parseDiffArguments(const QStringList& args, KvDiffOptions& options, QString& error);

QString diffUsage();
