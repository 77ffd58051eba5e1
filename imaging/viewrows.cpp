// The view transform's rows: table look-ups for every channel mode, and
// RGB's table of entries.
#include "imaging/viewrows.h"

#include "imaging/viewtransform.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kOneBits = 0x3F800000u; // 1.0f

// Alpha's byte: clipped, times 255, half up. The sum is positive, so the
// truncation is the floor; cheaper than a look-up for alphas that vary.
inline int alphaByteOf(float alpha)
{
    // Doubles here match the arithmetic of kvSearchRgbBlocks, so a pixel gets the same alpha byte
    // whichever of the two handles it.
    const double a = double(alpha);
    // Written as a negated comparison so that NaN also gives 0 and never reaches the conversion to
    // int.
    if (!(a > 0.0))
        return 0;
    // An alpha of 0.5 gives 127.5 + 0.5 = 128; +infinity is cut to 1.0 first and gives 255.
    return int(std::min(a, 1.0) * 255.0 + 0.5);
}

const KvFloatByteMap& alphaMap()
{
    // Built by the first call and shared by every later one; the language makes that first
    // construction safe across threads.
    static const KvFloatByteMap map(alphaByteOf);
    return map;
}

inline uint32_t grey(int byte)
{
    // 0x80 becomes 0x808080. A byte above 255 would carry into the neighbouring channels.
    return uint32_t(byte) * 0x010101u;
}

// SingleStep must equal colour.singleStep(), which mapRowEntry sees to. Channel is a constant, so
// the switch inside the loop can be settled at compile time.
template <KvViewChannel Channel, bool SingleStep>
void mapRow(const float* __restrict in, uint32_t* __restrict out, int width,
            const KvFloatByteMap& colour)
{
    const auto c = [&colour](float v) {
        return colour.mapBits<SingleStep>(KvFloatByteMap::bitsOf(v));
    };
    // Most of a render is opaque: 1.0 needs no look-up.
    const auto a = [](float v) {
        const uint32_t bits = KvFloatByteMap::bitsOf(v);
        return bits == kOneBits ? 0xFF000000u : uint32_t(alphaByteOf(v)) << 24;
    };
    // Fetched once a row, which keeps the static's initialisation check out of the loop.
    const KvFloatByteMap& alpha = alphaMap();
    for (int x = 0; x < width; ++x, in += 4) {
        uint32_t pixel;
        switch (Channel) {
        case KvViewChannel::Rgb:
            pixel = a(in[3]) | uint32_t(c(in[0])) << 16 | uint32_t(c(in[1])) << 8
                | uint32_t(c(in[2]));
            break;
        case KvViewChannel::Red:
            pixel = a(in[3]) | grey(c(in[0]));
            break;
        case KvViewChannel::Green:
            pixel = a(in[3]) | grey(c(in[1]));
            break;
        case KvViewChannel::Blue:
            pixel = a(in[3]) | grey(c(in[2]));
            break;
        case KvViewChannel::Alpha:
            // Alpha is shown as an opaque grey. Its look-up goes through alphaMap(), not the
            // colour map, so SingleStep has no say here.
            pixel = 0xFF000000u | grey(alpha.mapBits<true>(KvFloatByteMap::bitsOf(in[3])));
            break;
        case KvViewChannel::Luminance:
            // Luminance is taken from the floats and then mapped once, not mixed from mapped
            // channels.
            pixel = a(in[3]) | grey(c(kvLuminance(in)));
            break;
        }
        out[x] = pixel;
    }
}

template <KvViewChannel Channel>
void mapRowEntry(const float* in, uint32_t* out, int width, const KvViewRowMaps& maps)
{
    if (maps.colour.singleStep())
        mapRow<Channel, true>(in, out, width, maps.colour);
    else
        mapRow<Channel, false>(in, out, width, maps.colour);
}

// Whole blocks by the search, the rest of the row by look-ups.
void searchRgbRow(const float* in, uint32_t* out, int width, const KvViewRowMaps& maps)
{
    // For a width of 70 the search writes 64 pixels and the look-ups start at in + 256 for the
    // last 6; below 32 the look-ups do the whole row.
    const int done = kvSearchRgbBlocks(in, out, width, maps.levels);
    mapRowEntry<KvViewChannel::Rgb>(in + size_t(done) * 4, out + done, width - done, maps);
}

const KvKernelTable<KvViewRowFn> kRgbRows = {
    {mapRowEntry<KvViewChannel::Rgb>, KvNoEntry(), KvNoEntry(), searchRgbRow, KvNoEntry()}};

} // namespace

int kvAlphaByte(float alpha)
{
    return alphaByteOf(alpha);
}

const KvKernelTable<KvViewRowFn>& kvViewRgbRows()
{
    return kRgbRows;
}

KvViewRowFn kvViewRowFunction(KvViewChannel channel)
{
    switch (channel) {
    case KvViewChannel::Red:
        return mapRowEntry<KvViewChannel::Red>;
    case KvViewChannel::Green:
        return mapRowEntry<KvViewChannel::Green>;
    case KvViewChannel::Blue:
        return mapRowEntry<KvViewChannel::Blue>;
    case KvViewChannel::Alpha:
        return mapRowEntry<KvViewChannel::Alpha>;
    case KvViewChannel::Luminance:
        return mapRowEntry<KvViewChannel::Luminance>;
    case KvViewChannel::Rgb:
        break;
    }
    // RGB alone has a second form, so it alone is chosen by processor.
    return kvDispatch(kRgbRows);
}
