// KvPngRowFilter: sub, up, average and Paeth, scored by their sum of
// absolute values.
#include "fileio/pngrowfilter.h"

#include <cstdlib>
#include <cstring>

namespace {

// The filter types as the file gives them.
enum FilterType : uint8_t { TypeNone = 0, TypeSub = 1, TypeUp = 2, TypeAverage = 3, TypePaeth = 4 };

// Small bytes as signed values: 255 is as cheap as 1.
uint64_t cost(const uint8_t* bytes, size_t size)
{
    // Widening to int before taking the absolute value lets -128 count as 128.
    uint64_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum += uint64_t(std::abs(int(int8_t(bytes[i]))));
    return sum;
}

void filterSub(const uint8_t* row, size_t size, size_t bpp, uint8_t* out)
{
    // The first pixel has no left neighbour and is copied as it is, so a row must hold at least
    // one pixel.
    std::memcpy(out, row, bpp);
    for (size_t i = bpp; i < size; ++i)
        out[i] = uint8_t(row[i] - row[i - bpp]);
}

void filterUp(const uint8_t* row, const uint8_t* above, size_t size, uint8_t* out)
{
    // Differences wrap modulo 256 and the reader's addition wraps back: 3 - 250 is stored as 9,
    // and 9 + 250 gives 3 again.
    for (size_t i = 0; i < size; ++i)
        out[i] = uint8_t(row[i] - above[i]);
}

void filterAverage(const uint8_t* row, const uint8_t* above, size_t size, size_t bpp, uint8_t* out)
{
    // Left of the first pixel counts as 0, which leaves half the byte above.
    for (size_t i = 0; i < bpp; ++i)
        out[i] = uint8_t(row[i] - (above[i] >> 1));
    // The sum is wider than a byte, so 200 and 100 average to 150.
    for (size_t i = bpp; i < size; ++i)
        out[i] = uint8_t(row[i] - ((unsigned(row[i - bpp]) + above[i]) >> 1));
}

// Picks whichever of left (a), above (b) and above-left (c) lies nearest to a + b - c. With 10,
// 20, 10 the distances are 10, 0, 10, so b wins. Ties go to a, then b; the decoder must break them
// the same way or rows come back wrong.
inline uint8_t paethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    const int ab = pb < pa ? b : a;
    const int abc = pc < std::min(pa, pb) ? c : ab;
    return uint8_t(abc);
}

void filterPaeth(const uint8_t* row, const uint8_t* above, size_t size, size_t bpp, uint8_t* out)
{
    // With a and c both 0 the predictor always comes out as b, so the first pixel needs no call.
    for (size_t i = 0; i < bpp; ++i)
        out[i] = uint8_t(row[i] - above[i]);
    for (size_t i = bpp; i < size; ++i)
        out[i] = uint8_t(row[i] - paethPredictor(row[i - bpp], above[i], above[i - bpp]));
}

} // namespace

KvPngRowFilter::KvPngRowFilter(size_t rowBytes, int pixelBytes, Mode mode)
    : m_rowBytes(rowBytes), m_pixelBytes(size_t(pixelBytes)), m_mode(mode), m_zeros(rowBytes)
{
    // Sized once here, so filtering a row allocates nothing; the shared scratch rows also mean one
    // object cannot serve two threads at once.
    for (std::vector<uint8_t>& candidate : m_candidates)
        candidate.resize(rowBytes);
}

// `out` takes rowBytes + 1 bytes, the filter type first. `previous` is the unfiltered row above,
// null for the first row; only the adaptive mode reads it.
void KvPngRowFilter::filter(const uint8_t* row, const uint8_t* previous, uint8_t* out)
{
    const size_t n = m_rowBytes;
    if (m_mode == Unfiltered) {
        out[0] = TypeNone;
        std::memcpy(out + 1, row, n);
        return;
    }
    if (m_mode == Sub) {
        out[0] = TypeSub;
        filterSub(row, n, m_pixelBytes, out + 1);
        return;
    }
    const uint8_t* above = previous ? previous : m_zeros.data();
    filterSub(row, n, m_pixelBytes, m_candidates[0].data());
    filterUp(row, above, n, m_candidates[1].data());
    filterAverage(row, above, n, m_pixelBytes, m_candidates[2].data());
    filterPaeth(row, above, n, m_pixelBytes, m_candidates[3].data());
    // The plain row is the one to beat, and the strict comparison below leaves a tie with the
    // lower filter type.
    const uint8_t* best = row;
    uint8_t bestType = TypeNone;
    uint64_t bestCost = cost(row, n);
    for (uint8_t type = TypeSub; type <= TypePaeth; ++type) {
        // Type 0 has no candidate buffer, hence the index one below the type.
        const uint64_t c = cost(m_candidates[type - 1].data(), n);
        if (c < bestCost) {
            bestCost = c;
            best = m_candidates[type - 1].data();
            bestType = type;
        }
    }
    out[0] = bestType;
    std::memcpy(out + 1, best, n);
}
