// The orientation stage: flip, then rotate.
#pragma once

class QImage;

enum KvFlipDir { FlipNone = 0, FlipHorizontal = 1, FlipVertical = 2 };
enum KvRotStep { Rotate0 = 0, Rotate90 = 1, Rotate180 = 2, Rotate270 = 3 };

// flipDir 0 copy, 1 mirror left to right, 2 top to bottom (other values
// keep dst); then rotStep 1, 2, 3 turn by 90, 180, 270 degrees clockwise.
// src and dst may be the same image.
void orient(const QImage& src, QImage& dst, int flipDir, int rotStep);
