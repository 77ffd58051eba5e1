// The host's built-in test scene: a small CPU ray tracer that draws a few lit
// spheres on a checkered ground plane. A pure function of size and seed, safe
// to run on any thread.
#pragma once

#include <QImage>
#include <QSize>
#include <QtGlobal>

#include <functional>

// Called after each finished row with the rows done so far and the total;
// returning false cancels the render.
using KvSceneRowCallback = std::function<bool(int rowsDone, int rowCount)>;

// The scene for `seed` at `size` as an opaque RGB32 image. The same size and
// seed always give the same picture; another seed moves, sizes and colours the
// spheres and the light differently. Gives a null image for an empty size or
// when `onRow` cancels.
QImage renderTestScene(const QSize& size, quint32 seed, const KvSceneRowCallback& onRow = {});
