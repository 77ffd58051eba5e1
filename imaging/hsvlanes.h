// The HSV round trip on whole rows: QColor's RGB-to-HSV, integer tables on
// hue, saturation and value, QColor's HSV-to-RGB and tables on the new
// channels, several pixels per step.
#pragma once

#include "imaging/kerneltable.h"

#include <QRgb>

#include <cstdint>

// What happens between the two conversions. A null table leaves its
// component or channel as it is.
struct KvHsvRowMap
{
    const int* hue = nullptr; // 361 entries, indexed by hue + 1 (hue -1 is grey)
    const int* saturation = nullptr; // 256 entries
    const int* value = nullptr; // 256 entries
    // After the conversion back, per channel byte (256 entries each).
    const int* red = nullptr;
    const int* green = nullptr;
    const int* blue = nullptr;
    bool keepAlpha = false; // otherwise every result is opaque

    // Byte copies of the tables above whose every entry is a byte, which
    // some lanes look up many at a time: saturation, value, red, green and
    // blue. Without prepareByteTables() no copy is made.
    enum ByteTable { SaturationBytes, ValueBytes, RedBytes, GreenBytes, BlueBytes, ByteTableCount };
    uint8_t bytes[ByteTableCount][256];
    bool hasBytes[ByteTableCount] = {};
    // Every hue the hue table gives is -1 to 359, and every saturation and
    // value a byte (set by prepareByteTables()).
    bool inRange = false;
    // Call once the tables are set, and again if they change.
    void prepareByteTables();
};

// out[i] for in[i] | mask, i < n: the word as rgbToHsv, the tables and
// hsvToRgb give it one pixel at a time (black for a component out of range).
// A run of one word is computed once. in and out may be the same row.
void mapHsvRow(const QRgb* in, QRgb* out, int n, const KvHsvRowMap& map, QRgb mask);

// hue[i] = QColor's hue of in[i] | mask (-1 for a grey), i < n.
void hueRow(const QRgb* in, int* hue, int n, QRgb mask);

// The entries behind mapHsvRow and hueRow.
using KvHsvRowFn = void (*)(const QRgb* in, QRgb* out, int n, const KvHsvRowMap& map, QRgb mask);
using KvHueRowFn = void (*)(const QRgb* in, int* hue, int n, QRgb mask);
extern const KvKernelTable<KvHsvRowFn> kHsvRows;
extern const KvKernelTable<KvHueRowFn> kHueRows;
