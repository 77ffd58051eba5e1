// The row filters of PNG and the choice between them. Adaptive filtering
// filters each row every way and keeps the one whose bytes sit closest to
// zero, which suits photographs and textures; flat areas and grain often
// compress better unfiltered, so the encoder tries both on a sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class KvPngRowFilter
{
public:
    // Rows of `rowBytes` bytes, `pixelBytes` to a pixel; `adaptive` false
    // stores every row unfiltered.
    KvPngRowFilter(size_t rowBytes, int pixelBytes, bool adaptive);

    // Writes the filter type and the filtered `row` to `out` (rowBytes + 1
    // bytes); `previous` is the row above as stored, null for the first.
    void filter(const uint8_t* row, const uint8_t* previous, uint8_t* out);

private:
    size_t m_rowBytes;
    size_t m_pixelBytes;
    bool m_adaptive;
    std::vector<uint8_t> m_zeros;
    std::vector<uint8_t> m_candidates[4];
};
