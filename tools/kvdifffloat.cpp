// kvdiff's float mode: two float images compared in linear units.
#include "tools/kvdifffloat.h"

#include "fileio/imagefilewrite.h"
#include "imaging/floathighlight.h"
#include "imaging/imagediff.h"
#include "tools/kvdiffinputs.h"
#include "tools/kvdifflines.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace {

// Indexed by channel number, so the order must be that of KvFloatDiff's channels. The fourth name
// is used only when the comparison runs over four channels.
const char* const kChannelNames[] = {"R", "G", "B", "A"};

// Six significant digits keep very small and very large linear values readable. A long one such as
// 1.23457e-05 takes 11 characters, just the width of a column in tableRow().
QString number(double v)
{
    return std::isinf(v) ? QStringLiteral("\u221E") : QString::number(v, 'g', 6);
}

// JSON has no infinity: null stands for a PSNR of identical values.
QJsonValue psnrValue(double psnr)
{
    return std::isinf(psnr) ? QJsonValue() : QJsonValue(psnr);
}

// Serves both the figures over all channels and those of each channel, so the two sets in the JSON
// have the same keys. psnr_db alone can be null.
QJsonObject figuresObject(const KvFloatFigures& f)
{
    return QJsonObject{{QStringLiteral("max_abs"), f.maxAbs},
                       {QStringLiteral("mean_abs"), f.meanAbs},
                       {QStringLiteral("rmse"), f.rmse},
                       {QStringLiteral("relmse"), f.relMse},
                       {QStringLiteral("psnr_db"), psnrValue(f.psnr)},
                       {QStringLiteral("changed_pixels"), double(f.changedPixels)},
                       {QStringLiteral("nonfinite_pixels"), double(f.nonFinitePixels)}};
}

QJsonObject inputObject(const QString& file, const QSize& size, const QString& layer)
{
    return QJsonObject{{QStringLiteral("file"), file},
                       {QStringLiteral("width"), size.width()},
                       {QStringLiteral("height"), size.height()},
                       {QStringLiteral("layer"), layer}};
}

// The widths must match the heading in floatFiguresText(): a name padded on the right to 3, four
// columns of 11 and two of 9. The heading's four leading spaces stand for the name and the gap
// after it.
QString tableRow(const QString& name, const KvFloatFigures& f)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(name, -3)
        .arg(number(f.maxAbs), 11)
        .arg(number(f.meanAbs), 11)
        .arg(number(f.rmse), 11)
        .arg(number(f.relMse), 11)
        .arg(std::isinf(f.psnr) ? QStringLiteral("\u221E") : QString::number(f.psnr, 'f', 2), 9)
        .arg(f.changedPixels, 9);
}

const char kLegend[] =
    "max abs: the largest |A - B|; mean abs: the mean |A - B|; RMSE: sqrt(mean (A - B)^2);\n"
    "rel MSE: mean (A - B)^2 / (A^2 + 0.01), A the reference; PSNR: 10 log10(1 / MSE),\n"
    "a peak of 1.0; changed: pixels whose |A - B| is above the threshold (in any\n"
    "channel for All)\n";

// Writes the picture of the two images as the view shows them: with a
// threshold, the Highlight picture of the pixels the float figures count
// as changed; else the Difference picture.
int writePicture(const KvDiffOptions& options, const QByteArray& format,
                 const KvFloatDiffSettings& settings, const KvFloatImage& a, const KvFloatImage& b)
{
    // One view is applied to both images, so a difference in the picture comes from the pixels and
    // not from how they are shown.
    const KvViewTransform view(options.view.clamped());
    const QImage shownA = view.applied(a.pixels());
    // The highlight gets the linear pixels and the settings of the comparison besides the shown A,
    // so it does not depend on what the view leaves visible. The difference picture is made from
    // the two shown images.
    const QImage picture = options.limits.threshold
        ? floatHighlightImage(shownA, a.pixels(), b.pixels(), settings)
        : differenceImage(shownA, view.applied(b.pixels()), options.gain, settings.align);
    // Preset for the case where the picture is null and no write is tried; a failed write reports
    // through the same variable.
    QString error = QStringLiteral("the images have no pixels in common to write");
    if (!picture.isNull() && kvWriteImageFile(options.output, picture, format, -1, &error))
        return ExitSame;
    std::fprintf(stderr, "kvdiff: %s\n", qPrintable(error));
    return ExitWriteFailed;
}

} // namespace

// Follows the same order as judge() does for 8-bit images, but takes its maximum limits in linear
// units from limits, while the percentage still comes from options.
KvDiffVerdict judgeFloatDiff(const KvFloatDiff& diff, const KvDiffOptions& options,
                             const KvDiffLinearLimits& limits)
{
    if (diff.identical)
        return KvDiffVerdict::Identical;
    // Different sizes fail whatever the limits say. Without a failing limit any difference fails
    // too, and warnMax is not looked at.
    if (diff.sizesDiffer || (!limits.failMax && !options.failPercent))
        return KvDiffVerdict::Different;
    // Not-finite pixels are left out of maxAbs, so they need a check of their own: with failMax
    // 0.01, a maxAbs of 0.002 and a single NaN in one image, the verdict is Different.
    const bool maxOk = !limits.failMax
        || (diff.all.maxAbs <= *limits.failMax && diff.all.nonFinitePixels == 0);
    // With only a percentage set, a not-finite pixel does not fail the comparison by itself; it
    // weighs as one changed pixel.
    const bool shareOk = !options.failPercent || diff.changedShare * 100.0 <= *options.failPercent;
    if (!maxOk || !shareOk)
        return KvDiffVerdict::Different;
    // A difference equal to warnMax does not warn yet; it has to be above it.
    const bool warned = limits.warnMax && diff.all.maxAbs > *limits.warnMax;
    return warned ? KvDiffVerdict::Warning : KvDiffVerdict::WithinLimits;
}

QByteArray floatFiguresText(const KvFloatDiff& diff, const KvDiffOptions& options,
                            KvDiffVerdict verdict)
{
    // One layer option serves both inputs, so the same ending goes on the A and the B line.
    const QString layer = options.layer.isEmpty()
        ? QString()
        : QStringLiteral(", layer '%1'").arg(options.layer);
    QStringList lines;
    lines << QStringLiteral("A: %1, %2, float%3")
                 .arg(options.imageA, kvDiffSizeText(diff.sizeA), layer);
    lines << QStringLiteral("B: %1, %2, float%3")
                 .arg(options.imageB, kvDiffSizeText(diff.sizeB), layer);
    lines << QStringLiteral("Compared as float, in linear units");
    if (diff.sizesDiffer)
        lines << QStringLiteral("Sizes differ: compared over the %1 overlap")
                     .arg(kvDiffSizeText(diff.overlap));
    // Keep these widths equal to those in tableRow(), or the headings drift away from their
    // columns.
    lines << QStringLiteral("    %1 %2 %3 %4 %5 %6")
                 .arg(QStringLiteral("max abs"), 11)
                 .arg(QStringLiteral("mean abs"), 11)
                 .arg(QStringLiteral("RMSE"), 11)
                 .arg(QStringLiteral("rel MSE"), 11)
                 .arg(QStringLiteral("PSNR dB"), 9)
                 .arg(QStringLiteral("changed"), 9);
    // Three rows without alpha and four with it, then the row over all channels, whose changed
    // count takes a pixel once even if several of its channels differ.
    for (int c = 0; c < diff.channels; ++c)
        lines << tableRow(QLatin1String(kChannelNames[c]), diff.channel[c]);
    lines << tableRow(QStringLiteral("All"), diff.all);
    // Without a position the line is left out, unlike the 8-bit text, which prints a 0; the table
    // has the maximum already.
    if (diff.maxAt.x() >= 0)
        lines << QStringLiteral("Largest difference: %1 at (%2, %3)")
                     .arg(number(diff.all.maxAbs))
                     .arg(diff.maxAt.x())
                     .arg(diff.maxAt.y());
    // The share is a fraction: 25 changed pixels of 10000 give 0.0025, printed as 0.250%. The
    // threshold is named even when it is 0.
    lines << QStringLiteral("Changed pixels: %1 of %2 (%3%), above %4")
                 .arg(diff.all.changedPixels)
                 .arg(diff.comparedPixels)
                 .arg(QString::number(diff.changedShare * 100.0, 'f', 3))
                 .arg(number(diff.threshold));
    if (diff.all.nonFinitePixels > 0)
        lines << QStringLiteral("Not-finite pixels: %1 (NaN or infinite in A or B, not the same "
                                "in both: changed, and left out of the other figures)")
                     .arg(diff.all.nonFinitePixels);
    lines << kvChangedRegionLine(diff.changedRegion);
    const QString verdictLine = kvDiffVerdictText(verdict);
    // The legend ends in a newline of its own; trimming it avoids an empty line before the verdict
    // once the lines are joined.
    lines << QString::fromLatin1(kLegend).trimmed();
    lines << verdictLine.left(1).toUpper() + verdictLine.mid(1);
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

QByteArray floatFiguresJson(const KvFloatDiff& diff, const KvDiffOptions& options,
                            KvDiffVerdict verdict)
{
    QJsonObject perChannel;
    // Only the compared channels get an entry, so a reader must not count on an A key being there.
    for (int c = 0; c < diff.channels; ++c)
        perChannel.insert(QLatin1String(kChannelNames[c]), figuresObject(diff.channel[c]));
    const QRect& box = diff.changedRegion;
    const QJsonValue region = box.isEmpty() ? QJsonValue()
                                            : QJsonObject{{QStringLiteral("x"), box.x()},
                                                          {QStringLiteral("y"), box.y()},
                                                          {QStringLiteral("width"), box.width()},
                                                          {QStringLiteral("height"), box.height()}};
    // The figures over all channels go at the top level, beside the keys of rest, and not in an
    // object of their own.
    QJsonObject figures = figuresObject(diff.all);
    const QJsonObject rest{
        {QStringLiteral("a"), inputObject(options.imageA, diff.sizeA, options.layer)},
        {QStringLiteral("b"), inputObject(options.imageB, diff.sizeB, options.layer)},
        {QStringLiteral("compared_as"), QStringLiteral("float")},
        {QStringLiteral("sizes_differ"), diff.sizesDiffer},
        {QStringLiteral("overlap"),
         QJsonObject{{QStringLiteral("width"), diff.overlap.width()},
                     {QStringLiteral("height"), diff.overlap.height()}}},
        {QStringLiteral("identical"), diff.identical},
        {QStringLiteral("channels"), diff.channels},
        {QStringLiteral("max_at"),
         diff.maxAt.x() < 0 ? QJsonValue()
                            : QJsonObject{{QStringLiteral("x"), diff.maxAt.x()},
                                          {QStringLiteral("y"), diff.maxAt.y()}}},
        {QStringLiteral("threshold"), diff.threshold},
        {QStringLiteral("compared_pixels"), double(diff.comparedPixels)},
        {QStringLiteral("changed_percent"), diff.changedShare * 100.0},
        {QStringLiteral("changed_region"), region},
        {QStringLiteral("per_channel"), perChannel},
        {QStringLiteral("result"), kvDiffVerdictText(verdict)},
    };
    // insert() replaces a key that is already there. The two sets share no key now; a name added
    // to both would silently lose the figure from figuresObject().
    for (auto it = rest.begin(); it != rest.end(); ++it)
        figures.insert(it.key(), it.value());
    return QJsonDocument(figures).toJson(QJsonDocument::Indented);
}

// The float counterpart of the second half of run() in kvdiff: it prints its own errors and
// returns the program's exit status. outputFormat matters only when options.output is set.
int runFloatDiff(const KvDiffOptions& options, const QByteArray& outputFormat)
{
    QString error;
    KvDiffLinearLimits limits;
    // The limits are worked out before the images are read, so a bad one is reported as a usage
    // error at once.
    if (!linearLimits(options, limits, error)) {
        std::fprintf(stderr, "kvdiff: %s\n", qPrintable(error));
        return ExitUsage;
    }
    KvFloatImage a;
    KvFloatImage b;
    // The second image is not read when the first fails, so error speaks of the first one that
    // could not be read.
    if (!readFloatInput(options.imageA, options, a, error)
        || !readFloatInput(options.imageB, options, b, error)) {
        std::fprintf(stderr, "kvdiff: %s\n", qPrintable(error));
        return ExitUnreadable;
    }
    KvFloatDiffSettings settings;
    // Without a threshold, 0 makes every pixel that differs at all count as changed.
    settings.threshold = limits.threshold.value_or(0.0);
    // Alpha in either image is enough to compare four channels, so an alpha that only one of them
    // has is not passed over.
    settings.channels = floatInputHasAlpha(a) || floatInputHasAlpha(b) ? 4 : 3;
    settings.premultiplied = options.premultiplied;
    settings.align = options.alignTopLeft ? KvDiffAlign::TopLeft : KvDiffAlign::Centre;
    const KvFloatDiff diff = diffFloatImages(a.pixels(), b.pixels(), settings);
    if (!options.output.isEmpty()) {
        // The picture comes before the figures, as in the 8-bit mode: if it cannot be written,
        // writePicture() has told why and nothing goes to stdout.
        const int written = writePicture(options, outputFormat, settings, a, b);
        if (written != ExitSame)
            return written;
    }
    const KvDiffVerdict verdict = judgeFloatDiff(diff, options, limits);
    const QByteArray out = options.json ? floatFiguresJson(diff, options, verdict)
                                        : floatFiguresText(diff, options, verdict);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    // As in the 8-bit mode, a warning exits like a pass, and only the printed result tells them
    // apart.
    return verdict == KvDiffVerdict::Different ? ExitDifferent : ExitSame;
}
