// The host's built-in test scene: a small CPU ray tracer that draws a few lit
// spheres on a checkered ground plane. Every pixel is a pure function of size,
// seed and position, so tiles can be traced on any thread in any order.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <atomic>
#include <memory>

class KvTestScene
{
public:
    // The scene for `seed` laid out for an image of `size`. Another seed
    // moves, sizes and colours the spheres and the light differently.
    KvTestScene(const QSize& size, quint32 seed);

    QSize size() const { return m_size; }
    bool isValid() const { return m_model != nullptr; }

    // Traces the pixels of `tile` (clipped to the image) into the RGB32 rows
    // at `bits`. Looks at `cancel` before each row and returns false, with
    // the tile unfinished, once it is set.
    bool traceTile(const QRect& tile, uchar* bits, qsizetype bytesPerLine,
                   const std::atomic<bool>* cancel = nullptr) const;

private:
    struct Model;
    QSize m_size;
    std::shared_ptr<const Model> m_model;
};

// The scene for `seed` at `size` as an opaque RGB32 image, traced in tiles on
// `threadCount` threads (0: one per core). The same size and seed give the
// same pixels for any thread count. A null image for an empty size.
QImage renderTestScene(const QSize& size, quint32 seed, int threadCount = 0);
