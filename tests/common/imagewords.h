// Small images made from pixel words and pixel words read back and written
// out in hex, for tests that compare pixels exactly.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

// A w x h image of one word.
inline QImage filled(int w, int h, QRgb word, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    image.fill(word);
    return image;
}

// An image `width` words wide holding `words` row by row, written with
// setPixel (an image without alpha stores them opaque); a partial last row
// is left out.
template <class Words = std::vector<QRgb>>
inline QImage wordsImage(int width, const Words& words,
                         QImage::Format format = QImage::Format_ARGB32)
{
    const int height = width > 0 ? int(words.size()) / width : 0;
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, words[y * width + x]);
    return image;
}

// A one-row image of `words`.
template <class Words = std::vector<QRgb>>
inline QImage rowImage(const Words& words, QImage::Format format = QImage::Format_ARGB32)
{
    return wordsImage(int(words.size()), words, format);
}

// pixel() words, row by row: an image without alpha reads opaque.
template <class Words = std::vector<QRgb>> inline Words pixelWords(const QImage& image)
{
    Words words;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            words.push_back(image.pixel(x, y));
    return words;
}

// The words as the scan lines store them, whatever the format says of alpha.
inline std::vector<QRgb> storedWords(const QImage& image)
{
    std::vector<QRgb> words;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        words.insert(words.end(), line, line + image.width());
    }
    return words;
}

template <class Words = std::vector<QRgb>> inline QString hexWords(const Words& words)
{
    QStringList list;
    for (QRgb w : words)
        list << QStringLiteral("0x")
                + QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0')).toUpper();
    return list.join(QLatin1Char(' '));
}

// Fails with both lists of words in the message.
#define COMPARE_WORDS(actual, expected) QCOMPARE(hexWords(actual), hexWords(expected))
