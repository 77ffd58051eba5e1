// Small filled images and pixel words written out in hex, for tests that
// compare pixels exactly.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

inline QImage filled(int w, int h, QRgb word, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    image.fill(word);
    return image;
}

inline QString hexWords(const std::vector<QRgb>& words)
{
    QStringList list;
    for (QRgb w : words)
        list << QStringLiteral("0x%1").arg(w, 8, 16, QLatin1Char('0')).toUpper();
    return list.join(QLatin1Char(' '));
}

// pixel() words, row by row: an image without alpha reads opaque.
inline std::vector<QRgb> imageWords(const QImage& image)
{
    std::vector<QRgb> words;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            words.push_back(image.pixel(x, y));
    return words;
}

// Fails with both lists of words in the message.
#define COMPARE_WORDS(actual, expected) QCOMPARE(hexWords(actual), hexWords(expected))

// pixel() words, row by row, so an image without alpha reads opaque.
inline std::vector<QRgb> pixelWords(const QImage& image)
{
    std::vector<QRgb> words;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            words.push_back(image.pixel(x, y));
    return words;
}
