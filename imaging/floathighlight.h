// The Difference Highlight picture of two float images, marked where the
// float figures count a pixel as changed. Pure pixel code.
#pragma once

#include "imaging/floatdiff.h"

#include <QImage>

// Over their overlap: `shownA` (A as the view shows it) in grey at half
// brightness, and kHighlightColour where a compared channel differs by more
// than the threshold or cannot be compared. Null when nothing overlaps.
QImage floatHighlightImage(const QImage& shownA, const KvFloatPixels& a, const KvFloatPixels& b,
                           const KvFloatDiffSettings& settings);
