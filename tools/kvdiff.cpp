// kvdiff: how two renders differ, for render regression tests in scripts and
// CI. The figures and pictures are the Render Editor's own.
#include "fileio/filenamecodec.h"
#include "fileio/imagefileread.h"
#include "fileio/imagefilewrite.h"
#include "fileio/libraryoutput.h"
#include "imaging/imagediff.h"
#include "tools/kvdifffloat.h"
#include "tools/kvdiffinputs.h"
#include "tools/kvdifflines.h"
#include "tools/kvdiffoptions.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <cstdio>

namespace {

// Hands the status back so that run() can report an error and leave in one statement.
int failWith(int status, const QString& message)
{
    std::fprintf(kvToolErrorStream(), "kvdiff: %s\n", qPrintable(message));
    return status;
}

// Turns the figures into a verdict. With neither failMax nor failPercent set, any difference at
// all is Different, so warnMax has an effect only beside one of them. When both are set, both must
// hold.
KvDiffVerdict judge(const KvImageDiff& diff, const KvDiffOptions& options)
{
    if (diff.identical)
        return KvDiffVerdict::Identical;
    // Sizes that differ are never a pass: the images cannot be the same render.
    if (diff.sizesDiffer || (!options.failMax && !options.failPercent))
        return KvDiffVerdict::Different;
    // The limit itself still passes: with failMax 4, a largest difference of 4 is fine and 5 is
    // not.
    const bool maxOk = !options.failMax || diff.maxDifference <= *options.failMax;
    // The share is a fraction and the limit a percentage: 0.005 becomes 0.5 and passes a limit of
    // 1.
    const bool shareOk = !options.failPercent
        || diff.differingShare * 100.0 <= *options.failPercent;
    if (!maxOk || !shareOk)
        return KvDiffVerdict::Different;
    // Reached only when the limits hold, so a warning never hides a failure. run() gives it the
    // same exit status as a pass.
    const bool warned = options.warnMax && diff.maxDifference > *options.warnMax;
    return warned ? KvDiffVerdict::Warning : KvDiffVerdict::WithinLimits;
}

// The image's words with colour premultiplied by alpha, still read as
// straight ARGB, so that the comparison sees premultiplied channels; an image
// without alpha is left as it is.
QImage premultipliedWords(const QImage& image)
{
    // Without alpha there is nothing to multiply by, and the format stays that of the input.
    if (!image.hasAlphaChannel())
        return image;
    // The conversion changes the words: red 200 at alpha 128 becomes about 100. The second step
    // changes only the label; without it, a later conversion to straight ARGB would divide the
    // alpha out again. Fully transparent pixels all become 0, so colours hidden under them no
    // longer differ.
    QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    premultiplied.reinterpretAsFormat(QImage::Format_ARGB32);
    return premultiplied;
}

QJsonObject sizeObject(const QSize& size)
{
    return QJsonObject{{QStringLiteral("width"), size.width()},
                       {QStringLiteral("height"), size.height()}};
}

// Gives scripts the same figures as figuresText(), unrounded. The keys are what those scripts
// read, so renaming one breaks them. A value that does not exist is null instead of being left
// out, so the set of keys stays the same from run to run.
QByteArray figuresJson(const KvImageDiff& diff, const KvDiffOptions& options, KvDiffVerdict verdict)
{
    QJsonObject a = sizeObject(diff.sizeA);
    a.insert(QStringLiteral("file"), options.imageA);
    QJsonObject b = sizeObject(diff.sizeB);
    b.insert(QStringLiteral("file"), options.imageB);
    const QRect& box = diff.changedRegion;
    QJsonObject region;
    // An empty box leaves region unfilled, and changed_region below is then null.
    if (!box.isEmpty()) {
        region = sizeObject(box.size());
        region.insert(QStringLiteral("x"), box.x());
        region.insert(QStringLiteral("y"), box.y());
    }
    // A negative x in maxAt means there is no place to name, hence null. The pixel counts go in as
    // doubles, which hold whole numbers exactly up to 2^53.
    const QJsonObject figures{
        {QStringLiteral("a"), a},
        {QStringLiteral("b"), b},
        {QStringLiteral("sizes_differ"), diff.sizesDiffer},
        {QStringLiteral("overlap"), sizeObject(diff.overlap)},
        {QStringLiteral("identical"), diff.identical},
        {QStringLiteral("deeper_than_8_bits"), diff.deeperThan8Bits},
        {QStringLiteral("channels"), diff.channels},
        {QStringLiteral("max_difference"), diff.maxDifference},
        {QStringLiteral("max_at"),
         diff.maxAt.x() < 0 ? QJsonValue()
                            : QJsonObject{{QStringLiteral("x"), diff.maxAt.x()},
                                          {QStringLiteral("y"), diff.maxAt.y()}}},
        {QStringLiteral("mean_absolute_difference"), diff.meanAbsolute},
        {QStringLiteral("rmse"), diff.rmse},
        // JSON has no infinity: null stands for identical pixels.
        {QStringLiteral("psnr_db"), std::isinf(diff.psnr) ? QJsonValue() : QJsonValue(diff.psnr)},
        {QStringLiteral("threshold"), diff.threshold},
        {QStringLiteral("differing_pixels"), double(diff.differingPixels)},
        {QStringLiteral("compared_pixels"), double(diff.comparedPixels)},
        {QStringLiteral("differing_percent"), diff.differingShare * 100.0},
        {QStringLiteral("changed_region"), box.isEmpty() ? QJsonValue() : QJsonValue(region)},
        {QStringLiteral("result"), kvDiffVerdictText(verdict)},
    };
    return QJsonDocument(figures).toJson(QJsonDocument::Indented);
}

QString figuresText(const KvImageDiff& diff, const KvDiffOptions& options, KvDiffVerdict verdict)
{
    QStringList lines;
    lines << QStringLiteral("A: %1, %2").arg(options.imageA, kvDiffSizeText(diff.sizeA));
    lines << QStringLiteral("B: %1, %2").arg(options.imageB, kvDiffSizeText(diff.sizeB));
    if (diff.sizesDiffer)
        lines << QStringLiteral("Sizes differ: compared over the %1 overlap")
                     .arg(kvDiffSizeText(diff.overlap));
    // The same negative x as in the JSON: there is no position, so the line gives a plain 0.
    if (diff.maxAt.x() >= 0)
        lines << QStringLiteral("Largest difference: %1 at (%2, %3)")
                     .arg(diff.maxDifference)
                     .arg(diff.maxAt.x())
                     .arg(diff.maxAt.y());
    else
        lines << QStringLiteral("Largest difference: 0");
    lines << QStringLiteral("Mean absolute difference: %1")
                 .arg(QString::number(diff.meanAbsolute, 'f', 3));
    lines << QStringLiteral("RMSE: %1").arg(QString::number(diff.rmse, 'f', 3));
    // Identical pixels have an error of 0, which makes the PSNR infinite; it is shown as a sign
    // without the dB unit.
    lines << QStringLiteral("PSNR: %1")
                 .arg(std::isinf(diff.psnr)
                          ? QStringLiteral("\u221E")
                          : QString::number(diff.psnr, 'f', 2) + QStringLiteral(" dB"));
    QString differing = QStringLiteral("Differing pixels: %1 of %2 (%3%)")
                            .arg(diff.differingPixels)
                            .arg(diff.comparedPixels)
                            .arg(QString::number(diff.differingShare * 100.0, 'f', 3));
    // With a threshold of 0 every difference counts, so the limit is named only when it is higher.
    if (diff.threshold > 0)
        differing += QStringLiteral(", above %1").arg(diff.threshold);
    lines << differing;
    lines << kvChangedRegionLine(diff.changedRegion);
    QString verdictLine = kvDiffVerdictText(verdict);
    // Deeper inputs are compared at 8 bits: the bits below are not seen.
    if (verdict == KvDiffVerdict::Identical && diff.deeperThan8Bits)
        verdictLine += QStringLiteral(" at 8 bits");
    // Only the first letter is raised; the rest keeps the wording that the JSON gives as its
    // result.
    lines << verdictLine.left(1).toUpper() + verdictLine.mid(1);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// Checks the arguments and the output format, reads both images, compares them, writes the picture
// if one was asked for, and prints the figures last. Each failure on the way leaves with its own
// exit status, before anything but help has gone to stdout.
int run(const QStringList& args)
{
    KvDiffOptions options;
    QString error;
    if (!parseDiffArguments(args, options, error))
        return failWith(ExitUsage, error);
    if (options.help) {
        std::fputs(qPrintable(diffUsage()), stdout);
        return ExitSame;
    }
    QByteArray format;
    if (!options.output.isEmpty()) {
        // Settled before any image is read, so that an unusable extension fails at once and not
        // after a long comparison.
        format = kvImageFormatForPath(options.output);
        if (format.isEmpty())
            return failWith(ExitUsage,
                            QStringLiteral("cannot tell an image format from the extension of '%1'")
                                .arg(options.output));
    }

    // Float mode does its own reading, picture and printing, so its exit status is final. The
    // format it is given is empty when no output was asked for.
    const KvDiffMode mode = diffMode(options);
    if (mode == KvDiffMode::Float)
        return runFloatDiff(options, format);
    QImage a;
    QImage b;
    const int read = readDiffImages(options, mode, a, b, error);
    if (read != ExitSame)
        return failWith(read, error);

    // Both images are changed before the comparison, so the figures and the picture see the same
    // channels.
    if (options.premultiplied) {
        a = premultipliedWords(a);
        b = premultipliedWords(b);
    }
    // Figures and picture must share one alignment, or for images of different sizes the picture
    // would show other pixel pairs than the figures count.
    const KvDiffAlign align = options.alignTopLeft ? KvDiffAlign::TopLeft : KvDiffAlign::Centre;
    const KvImageDiff diff = diffImages(a, b, options.threshold.value_or(0), align);
    if (!options.output.isEmpty()) {
        // What matters is whether a threshold was given, not its value: a given 0 makes the
        // highlight picture, while none makes the difference picture with the gain. The figures
        // use 0 in both cases.
        const QImage picture = options.threshold ? highlightImage(a, b, *options.threshold, align)
                                                 : differenceImage(a, b, options.gain, align);
        if (picture.isNull())
            return failWith(ExitWriteFailed,
                            QStringLiteral("the images have no pixels in common "
                                           "to write"));
        if (!kvWriteImageFile(options.output, picture, format, -1, &error))
            return failWith(ExitWriteFailed, error);
    }
    // Judged after the picture is written, so a failed write ends the run without any figures on
    // stdout.
    const KvDiffVerdict verdict = judge(diff, options);
    const QByteArray out = withShownNote(options.json
                                             ? figuresJson(diff, options, verdict)
                                             : figuresText(diff, options, verdict).toUtf8(),
                                         options, mode);
    // Written by length as finished UTF-8, so file names in the text are neither converted again
    // nor read as a printf format.
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    // Only Different changes the exit status. A script that cares about a warning has to read the
    // result in the output.
    return verdict == KvDiffVerdict::Different ? ExitDifferent : ExitSame;
}

} // namespace

int main(int argc, char** argv)
{
    kvUseByteExactFileNames();
    QCoreApplication app(argc, argv);
    // Decoders that print for themselves are heard in the read's error.
    kvCaptureLibraryOutput();
    QStringList args = app.arguments();
    // The first entry is the program's own name, which the argument parser must not take for an
    // image.
    args.removeFirst();
    return run(args);
}
