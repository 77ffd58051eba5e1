// A small OpenColorIO config for tests: the display Screen with a view
// Root (a matrix and an exponent) and a Raw view, and a Projector with Raw.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Screen/Root: red halved, blue doubled, then the square root; its alpha
// exponent must not reach the alpha shown.
inline const char kTestOcioConfig[] = R"(ocio_profile_version: 2

roles:
  default: linear
  scene_linear: linear

displays:
  Screen:
    - !<View> {name: Root, colorspace: root}
    - !<View> {name: Raw, colorspace: linear}
  Projector:
    - !<View> {name: Raw, colorspace: linear}

active_displays: []
active_views: []

colorspaces:
  - !<ColorSpace>
    name: linear
  - !<ColorSpace>
    name: root
    from_scene_reference: !<GroupTransform>
      children:
        - !<MatrixTransform> {matrix: [0.5, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1]}
        - !<ExponentTransform> {value: [0.5, 0.5, 0.5, 0.5]}
)";

// Writes `bytes` to `path`; false when it cannot.
inline bool writeTestFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
