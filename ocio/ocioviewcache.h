// The prepared forms of the display/view settings a config was last asked
// for: building one costs an OpenColorIO processor and a byte table, far
// more than showing a small image, so an exposure drag reuses them. It
// includes OpenColorIO, so only kvocio's own sources include it.
#pragma once

#include "base/viewsettings.h"
#include "imaging/viewtransform.h"

#include <QString>

#include <OpenColorIO/OpenColorIO.h>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

struct KvOcioViewKey
{
    QString display;
    QString view;
    double exposure = 0.0;
    double gamma = 1.0;
    KvViewChannel channel = KvViewChannel::Rgb;

    bool operator==(const KvOcioViewKey& o) const
    {
        return display == o.display && view == o.view && exposure == o.exposure && gamma == o.gamma
            && channel == o.channel;
    }
};

// One key made ready: the exposure's factor, the processor's CPU form, and
// the linear view that applies the display gamma and rounds to bytes.
struct KvOcioView
{
    float scale = 1.0f;
    OCIO_NAMESPACE::ConstCPUProcessorRcPtr cpu;
    KvViewTransform bytes;
};

class KvOcioViewCache
{
public:
    using Build = std::function<std::shared_ptr<const KvOcioView>(const KvOcioViewKey&)>;

    // The entry for `key`, built by `build` (under the cache's lock, so two
    // threads never build the same one) when missing. What `build` throws
    // passes through and nothing is kept.
    std::shared_ptr<const KvOcioView> find(const KvOcioViewKey& key, const Build& build);

private:
    // A few settings in turn (A/B of two exposures, a gamma tried) stay;
    // each entry holds a half-megabyte table.
    static constexpr std::size_t kCapacity = 8;

    std::mutex m_mutex;
    std::deque<std::pair<KvOcioViewKey, std::shared_ptr<const KvOcioView>>> m_entries;
};
