// The images of the peer benchmark, held once per size and kind, with
// OpenCV's views of the same words.
#pragma once

#include "bench/benchimages.h"

#include <QImage>

#include <map>
#include <opencv2/core.hpp>
#include <utility>

struct Images
{
    QImage a; // the stage's input
    QImage b; // a second image, for blends and alpha
    cv::Mat matA; // the same words as 8UC4 (B, G, R, A in memory)
    cv::Mat matB;
};

inline cv::Mat matOf(const QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   size_t(image.bytesPerLine()));
}

inline const Images& imagesFor(int size, bool render)
{
    static std::map<std::pair<int, bool>, Images> cache;
    Images& images = cache[{size, render}];
    if (images.a.isNull()) {
        images.a = render ? benchRenderImage(size) : benchNoiseImage(0, true, size);
        images.b = render ? images.a.mirrored(true, false) : benchNoiseImage(1, false, size);
        images.a = images.a.convertToFormat(QImage::Format_ARGB32);
        images.b = images.b.convertToFormat(QImage::Format_ARGB32);
        images.matA = matOf(images.a);
        images.matB = matOf(images.b);
    }
    return images;
}

// The image as RGB32 words, made once.
inline const QImage& rgbOf(const Images& im)
{
    static std::map<const Images*, QImage> cache;
    QImage& rgb = cache[&im];
    if (rgb.isNull())
        rgb = im.a.convertToFormat(QImage::Format_RGB32);
    return rgb;
}

// The image at half its size, for the Fit, with OpenCV's view of it.
struct HalfSize
{
    QImage image;
    cv::Mat mat;
};

inline const HalfSize& halfOf(const Images& im)
{
    static std::map<const Images*, HalfSize> cache;
    HalfSize& half = cache[&im];
    if (half.image.isNull()) {
        half.image = im.b.scaled(im.b.width() / 2, im.b.height() / 2)
                         .convertToFormat(QImage::Format_ARGB32);
        // Opaque, as a render is.
        for (int y = 0; y < half.image.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(half.image.scanLine(y));
            for (int x = 0; x < half.image.width(); ++x)
                row[x] |= 0xFF000000u;
        }
        half.mat = matOf(half.image);
    }
    return half;
}
