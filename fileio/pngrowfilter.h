// The row filters of PNG and the choice between them. Adaptive filtering
// filters each row every way and keeps the one whose bytes sit closest to
// zero, which suits photographs and textures; smooth renders with grain do
// best with every row's left neighbour taken away (sub), flat areas often
// unfiltered, so the encoder tries each on a sample.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class KvPngRowFilter
{
public:
    enum Mode { Unfiltered, Sub, Adaptive };

    // Rows of `rowBytes` bytes, `pixelBytes` to a pixel.
    KvPngRowFilter(size_t rowBytes, int pixelBytes, Mode mode);

    // Writes the filter type and the filtered `row` to `out` (rowBytes + 1
    // bytes); `previous` is the row above as stored, null for the first.
    void filter(const uint8_t* row, const uint8_t* previous, uint8_t* out);

private:
    size_t m_rowBytes;
    size_t m_pixelBytes;
    Mode m_mode;
    std::vector<uint8_t> m_zeros;
    std::vector<uint8_t> m_candidates[4];
};
