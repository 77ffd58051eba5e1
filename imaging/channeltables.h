// A byte table per channel over rows of words: the RGB colour stage and the
// levels of one channel.
#pragma once

#include "imaging/kerneltable.h"

#include <QRgb>

#include <cstdint>

struct KvChannelTables
{
    uint8_t red[256];
    uint8_t green[256];
    uint8_t blue[256];
    bool opaque = false; // every result opaque; otherwise the word's alpha stays
};

// out[i] = the tables' bytes for in[i] | mask, i < n. in and out may be
// the same row.
void mapChannelTables(const QRgb* in, QRgb* out, int n, QRgb mask, const KvChannelTables& tables);

// The entries behind mapChannelTables: one word at a time, and sixteen at
// a time with byte permutes.
using KvChannelTablesRowFn = void (*)(const QRgb* in, QRgb* out, int n, QRgb mask,
                                      const KvChannelTables& tables);
extern const KvKernelTable<KvChannelTablesRowFn> kChannelTablesRows;
