// The orientation stage: flip, then rotate.
#pragma once

#include "base/choice.h"

class QImage;

enum KvFlipDir { FlipNone = 0, FlipHorizontal = 1, FlipVertical = 2 };
enum KvRotStep { Rotate0 = 0, Rotate90 = 1, Rotate180 = 2, Rotate270 = 3 };

// The Orientation tab's two columns; a button's id is its entry's id.
inline constexpr KvChoice kFlipChoices[] = {
    {FlipNone, "None", "none"},
    {FlipHorizontal, "Horizontal", "horizontal"},
    {FlipVertical, "Vertical", "vertical"},
};
inline constexpr KvChoice kRotationChoices[] = {
    {Rotate0, "None", "0"},
    {Rotate90, "90 degrees", "90"},
    {Rotate180, "180 degrees", "180"},
    {Rotate270, "270 degrees", "270"},
};

// flipDir 0 copy, 1 mirror left to right, 2 top to bottom (other values
// keep dst); then rotStep 1, 2, 3 turn by 90, 180, 270 degrees clockwise.
// src and dst may be the same image.
void orient(const QImage& src, QImage& dst, int flipDir, int rotStep);
