// kvdiff on two float images: the float figures in linear units, per
// channel and over all, as text or JSON, and the exit status they give.
#pragma once

#include "imaging/floatdiff.h"
#include "tools/kvdiffoptions.h"
#include "tools/kvdiffverdict.h"

#include <QByteArray>
#include <QString>

// The verdict under the limits in linear units: a changed pixel that is
// not finite fails --fail-max whatever its value.
KvDiffVerdict judgeFloatDiff(const KvFloatDiff& diff, const KvDiffOptions& options,
                             const KvDiffLinearLimits& limits);

QByteArray floatFiguresText(const KvFloatDiff& diff, const KvDiffOptions& options,
                            KvDiffVerdict verdict);
QByteArray floatFiguresJson(const KvFloatDiff& diff, const KvDiffOptions& options,
                            KvDiffVerdict verdict);

// Reads both float inputs, compares them, writes --output (the Difference
// picture of the images as shown) and prints the figures; the exit status.
int runFloatDiff(const KvDiffOptions& options, const QByteArray& outputFormat);
