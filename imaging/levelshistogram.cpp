// The histogram of an image for each type: a key per pixel, a row at a
// time, counted and moved to its bin.
#include "engine/parallelrows.h"
#include "imaging/histogramrows.h"
#include "imaging/hsvlanes.h"
#include "imaging/levelmeasure.h"
#include "imaging/levels.h"
#include "imaging/pixel.h"
#include "imaging/repeatcache.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Counts of byte keys in four sets, so that neighbours in one bin do not
// wait on each other's count, added into 64-bit counts before a set could
// overflow and when done.
class KvSplitCounts
{
public:
    explicit KvSplitCounts(qint64* total) : m_total(total) { }
    ~KvSplitCounts() { flush(); }
    KvSplitCounts(const KvSplitCounts&) = delete;

    // key(x) for x < n.
    template <typename Key> void add(int n, Key key)
    {
        reserve(n);
        int x = 0;
        // Written out: GCC keeps a loop over the sets, with its index
        // arithmetic for every count.
        for (; x + 4 <= n; x += 4) {
            ++m_part[0][key(x)];
            ++m_part[1][key(x + 1)];
            ++m_part[2][key(x + 2)];
            ++m_part[3][key(x + 3)];
        }
        for (; x < n; ++x)
            ++m_part[0][key(x)];
    }
    void add(const uint8_t* keys, int n)
    {
        add(n, [keys](int x) { return keys[x]; });
    }

private:
    void reserve(int n)
    {
        if (m_pending + uint64_t(n) > 0xFFFFFFFFu)
            flush();
        m_pending += uint64_t(n);
    }
    void flush()
    {
        for (const auto& part : m_part)
            for (int i = 0; i < 256; ++i)
                m_total[i] += part[i];
        std::memset(m_part, 0, sizeof m_part);
        m_pending = 0;
    }

    uint32_t m_part[4][256] = {};
    qint64* m_total;
    uint64_t m_pending = 0;
};

// The bin of each key byte, by the per-pixel formula on a pixel whose
// channels and components all hold that byte.
template <int Type> std::array<int, 256> binOfKeyByte()
{
    std::array<int, 256> bins{};
    for (int k = 0; k < 256; ++k) {
        const float f = byteToFloat(k);
        bins[size_t(k)] = binOf(measureOf<Type>(KvFloatColor(f, f, f, 1.0f), 0, k, k));
    }
    return bins;
}

template <int Type> void keyRowScalar(const QRgb* in, int n, QRgb mask, uint8_t* keys)
{
    for (int x = 0; x < n; ++x)
        keys[x] = uint8_t(keyByteOf<Type>(in[x] | mask));
}

// A repeated word reuses the last bin.
void binRowScalar(const QRgb* in, int n, QRgb mask, bool average, uint8_t* bins)
{
    auto binOfWord = [average](QRgb p) {
        return average ? binOf(measureOfPixel<LevelRgbAverage>(p))
                       : binOf(measureOfPixel<LevelLuminance>(p));
    };
    KvRepeatCache<decltype(binOfWord)> cached(binOfWord);
    for (int x = 0; x < n; ++x)
        bins[x] = uint8_t(cached(in[x] | mask));
}

} // namespace

#define KV_SIMD_BODY "imaging/histogramlanes.inc"
#include "imaging/simdtargets.inc"

namespace {

template <int Type>
const KvKernelTable<KvKeyRowFn> kKeyRows = {
    {keyRowScalar<Type>, KV_SIMD_VECTOR_ENTRIES(keyRow<Type>)}};

} // namespace

const KvKernelTable<KvBinRowFn> kBinRows = {{binRowScalar, KV_SIMD_VECTOR_ENTRIES(binRow)}};

const KvKernelTable<KvKeyRowFn>& keyRowKernels(int levelType)
{
    switch (levelType) {
    case LevelRed:
        return kKeyRows<LevelRed>;
    case LevelGreen:
        return kKeyRows<LevelGreen>;
    case LevelBlue:
        return kKeyRows<LevelBlue>;
    case LevelRgbLow:
        return kKeyRows<LevelRgbLow>;
    default:
        return kKeyRows<LevelRgbHigh>;
    }
}

void histogramOf(const QImage& image, int levelType, KvHistogramData& histogram)
{
    histogram.clear();
    const QImage src = withPlainWords(image);
    const QRgb mask = readMask(src);
    const int width = src.width();
    const int height = src.height();
    // Counted in integers and added once per bin. Adding 1.0f n times gives
    // n up to 2^24 and then stays there, so the result is the same.
    // Each band counts on its own; the bands are added up in order after.
    std::vector<std::array<qint64, 256>> bandCounts(size_t(rowBandCount(width, height)));
    std::array<int, 256> binOfCount;
    dispatchLevelType(levelType, [&](auto tag) {
        constexpr int type = decltype(tag)::value;
        for (int i = 0; i < 256; ++i)
            binOfCount[size_t(i)] = i;
        if constexpr (measuresOneByte<type>())
            binOfCount = binOfKeyByte<type>();
        // The bin of each hue (-1 to 359), by the per-pixel formula.
        std::array<uint8_t, 361> binOfHue{};
        if constexpr (type == LevelHue)
            for (int h = -1; h < 360; ++h)
                binOfHue[size_t(h + 1)] = uint8_t(
                    binOf(measureOf<LevelHue>(KvFloatColor(), h, 0, 0)));
        const KvKeyRowFn keyRow = kvDispatch(keyRowKernels(type));
        const KvBinRowFn binRow = kvDispatch(kBinRows);
        // The key of every pixel of a row: its byte or its bin.
        auto rowKeys = [&](const QRgb* row, uint8_t* keys, int* hues) {
            if constexpr (type == LevelSaturation) {
                for (int x = 0; x < width; ++x)
                    keys[x] = uint8_t(keyByteOf<type>(row[x] | mask));
            } else if constexpr (measuresOneByte<type>()) {
                keyRow(row, width, mask, keys);
            } else if constexpr (type == LevelHue) {
                hueRow(row, hues, width, mask);
                for (int x = 0; x < width; ++x)
                    keys[x] = binOfHue[size_t(hues[x] + 1)];
            } else {
                binRow(row, width, mask, type == LevelRgbAverage, keys);
            }
        };
        parallelRows(width, height, [&](const KvRowBand& band) {
            std::array<qint64, 256>& counts = bandCounts[size_t(band.index)];
            counts.fill(0);
            KvSplitCounts split(counts.data());
            std::vector<uint8_t> keys(static_cast<size_t>(width));
            std::vector<int> hues(type == LevelHue ? size_t(width) : 0u);
            for (int y = band.first; y < band.end; ++y) {
                rowKeys(reinterpret_cast<const QRgb*>(src.constScanLine(y)), keys.data(),
                        hues.data());
                split.add(keys.data(), width);
            }
        });
    });
    std::array<qint64, 256> binCounts{};
    for (const std::array<qint64, 256>& counts : bandCounts)
        for (int i = 0; i < 256; ++i)
            binCounts[size_t(binOfCount[size_t(i)])] += counts[size_t(i)];
    for (int i = 0; i < 256; ++i)
        if (binCounts[size_t(i)] > 0)
            histogram.addToBin(i, float(qMin<qint64>(binCounts[size_t(i)], 1 << 24)));
    histogram.updateStats();
}
