// Probe lines: read one word each, so a mouse move costs next to nothing.
#include "editor/probetext.h"

#include "base/floatimage.h"
#include "imaging/imagediff.h"
#include "imaging/pixel.h"
#include "kvcore/kvpixelprobe.h"

#include <cstdlib>

namespace {

const QString kNone = QStringLiteral("—");

// The word at `pixel`, opaque for an image without alpha; false outside.
bool wordAt(const QImage* image, const QPoint& pixel, QRgb& word)
{
    // Covers a missing image, a null one and a position outside; word is not written in any of
    // these cases, so callers rely on the return value.
    if (!image || image->isNull() || !image->rect().contains(pixel))
        return false;
    // The converted image must stay in a local variable, because the scan line points into its
    // pixels.
    const QImage words = withPlainWords(*image);
    word = reinterpret_cast<const QRgb*>(words.constScanLine(pixel.y()))[pixel.x()]
        | readMask(words);
    return true;
}

// "Linear: R 0.180 G 0.126 B 0.054 A 1.000", or "—" outside the image.
QString linearText(const KvFloatImage& image, const QPoint& pixel)
{
    // Valid columns run from 0 to width - 1 and rows from 0 to height - 1, so an image of no size
    // rejects each position before constPixel() is reached.
    if (pixel.x() < 0 || pixel.y() < 0 || pixel.x() >= image.width() || pixel.y() >= image.height())
        return QStringLiteral("Linear: ") + kNone;
    const float* p = image.constPixel(pixel.x(), pixel.y());
    // Fixed notation with three decimals and no clamping: 0.18 reads "0.180" and 12.5 reads
    // "12.500".
    const auto value = [](float v) { return QString::number(double(v), 'f', 3); };
    return QStringLiteral("Linear: R %1 G %2 B %3 A %4")
        .arg(value(p[0]), value(p[1]), value(p[2]), value(p[3]));
}

} // namespace

QString resultsProbeText(const QImage& result, const QImage* source, const QPoint& pixel,
                         const KvFloatImage* floatSource)
{
    QRgb word = 0;
    // The result decides whether there is a line at all: outside it the text is empty, whereas a
    // missing source only puts a dash in its place.
    if (!wordAt(&result, pixel, word))
        return QString();
    QRgb sourceWord = 0;
    const QString sourceText = wordAt(source, pixel, sourceWord) ? pixelBytesText(sourceWord)
                                                                 : kNone;
    QString text = QStringLiteral("%1   %2   Source: %3")
                       .arg(pixelPositionText(pixel), pixelValueText(word), sourceText);
    // The float image is tested against its own size, so it can show a dash while the other parts
    // have values.
    if (floatSource)
        text += QStringLiteral("   ") + linearText(*floatSource, pixel);
    return text;
}

QString compareProbeText(const QImage* image0, const QString& name0, const QImage* image1,
                         const QString& name1, const QPoint& canvasPixel)
{
    // A missing image gives QSize(), which is -1 by -1; expandedTo() raises that to 0 by 0 before
    // the placement is worked out.
    const QSize size0 = image0 ? image0->size() : QSize();
    const QSize size1 = image1 ? image1->size() : QSize();
    const KvDiffPlacement place = diffPlacement(size0.expandedTo(QSize(0, 0)),
                                                size1.expandedTo(QSize(0, 0)));
    QRgb word0 = 0;
    QRgb word1 = 0;
    // Subtracting the offset turns the canvas position into the image's own. With an offset of
    // (50, 0), canvas pixel (60, 5) reads image pixel (10, 5), and (20, 5) gives column -30, which
    // lies outside.
    const bool in0 = wordAt(image0, canvasPixel - place.offsetA, word0);
    const bool in1 = wordAt(image1, canvasPixel - place.offsetB, word1);
    // One arg() call fills all the places at once, so a "%1" inside an image name is not taken for
    // a place marker.
    QString text = QStringLiteral("%1   %2: %3   %4: %5")
                       .arg(pixelPositionText(canvasPixel), name0,
                            in0 ? pixelBytesText(word0) : kNone, name1,
                            in1 ? pixelBytesText(word1) : kNone);
    if (in0 && in1) {
        // The order of the images does not matter: 2 against 5 and 5 against 2 both give 3. Alpha
        // is left out of the comparison, and qRgb() makes the word opaque.
        const QRgb difference = qRgb(std::abs(qRed(word0) - qRed(word1)),
                                     std::abs(qGreen(word0) - qGreen(word1)),
                                     std::abs(qBlue(word0) - qBlue(word1)));
        text += QStringLiteral("   Difference: %1").arg(pixelBytesText(difference));
    }
    return text;
}
