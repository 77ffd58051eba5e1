// The widest sample a TIFF's first directory declares, read from the header
// so that a format Qt's reader cannot decode gets a clear refusal.
#pragma once

class QIODevice;

// Bits per sample of the first image (the largest when they differ), or 0
// when the header does not tell.
int kvTiffSampleBits(QIODevice& device);
