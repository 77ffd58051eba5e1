// An OpenColorIO config: loading and listing, and the pixel path that puts
// the config's view between our exposure and our display gamma.
#include "ocio/ocioconfig.h"

#include "engine/parallelrows.h"
#include "imaging/viewtransform.h"
#include "ocio/ocioviewcache.h"

#include <QFile>
#include <QHash>

#include <OpenColorIO/OpenColorIO.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace OCIO = OCIO_NAMESPACE;

struct KvOcioConfig::Impl
{
    QString path;
    OCIO::ConstConfigRcPtr config;
    QStringList displays;
    QHash<QString, QStringList> views;
    QString defaultDisplay;
    QHash<QString, QString> defaultViews;
    mutable KvOcioViewCache cache;
};

namespace {

QString textOf(const char* s)
{
    return QString::fromUtf8(s ? s : "");
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// The scene-linear value a single channel shows through the view: it goes
// in as a grey, so that a neutral view gives a grey out.
inline float channelValue(const float* p, KvViewChannel channel)
{
    switch (channel) {
    case KvViewChannel::Red:
        return p[0];
    case KvViewChannel::Green:
        return p[1];
    case KvViewChannel::Blue:
        return p[2];
    default:
        return kvLuminance(p);
    }
}

// The exposed input of one row of the view: RGB, or a channel as a grey;
// alpha as it is.
void exposeRow(const float* in, float* out, int width, float scale, KvViewChannel channel)
{
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
        if (channel == KvViewChannel::Rgb) {
            out[0] = in[0] * scale;
            out[1] = in[1] * scale;
            out[2] = in[2] * scale;
        } else {
            out[0] = out[1] = out[2] = channelValue(in, channel) * scale;
        }
        out[3] = in[3];
    }
}

// Which display channel of the viewed grey is shown: the channel itself,
// green (the brightest weight) for the luminance. Under a neutral view
// all three are the same.
KvViewChannel outputChannel(KvViewChannel channel)
{
    return channel == KvViewChannel::Luminance ? KvViewChannel::Green : channel;
}

std::shared_ptr<const KvOcioView> buildView(const OCIO::ConstConfigRcPtr& config,
                                            const KvOcioViewKey& key)
{
    KvViewSettings bytes;
    bytes.view = KvView::Linear;
    bytes.gamma = key.gamma;
    bytes.channel = outputChannel(key.channel);
    // Not make_shared: its type tag would be a unique symbol that pins the
    // plug-in in memory at unload.
    std::shared_ptr<KvOcioView> view(new KvOcioView{
        float(std::exp2(key.exposure)),
        config
            ->getProcessor(OCIO::ROLE_SCENE_LINEAR, key.display.toUtf8().constData(),
                           key.view.toUtf8().constData(), OCIO::TRANSFORM_DIR_FORWARD)
            ->getDefaultCPUProcessor(),
        KvViewTransform(bytes)});
    return view;
}

// Rows go through the view a few thousand pixels at a time, so that the
// scratch floats stay in the cache between the two passes.
constexpr int kChunkPixels = 4096;

void applyView(const KvOcioView& view, KvViewChannel channel, const KvFloatPixels& pixels,
               uchar* bits, qsizetype bytesPerLine)
{
    const int chunkRows = std::max(1, kChunkPixels / pixels.width);
    parallelRows(pixels.width, pixels.height, [&](const KvRowBand& band) {
        std::vector<float> scratch(size_t(chunkRows) * size_t(pixels.width) * 4);
        for (int y0 = band.first; y0 < band.end; y0 += chunkRows) {
            const int rows = std::min(chunkRows, band.end - y0);
            for (int r = 0; r < rows; ++r)
                exposeRow(pixels.row(y0 + r), scratch.data() + size_t(r) * pixels.width * 4,
                          pixels.width, view.scale, channel);
            // Red, green and blue only: alpha shows as the image has it,
            // whatever the config's transforms would do to a fourth channel.
            constexpr ptrdiff_t kFloat = sizeof(float);
            OCIO::PackedImageDesc desc(scratch.data(), pixels.width, rows, 3, OCIO::BIT_DEPTH_F32,
                                       kFloat, 4 * kFloat, 4 * kFloat * pixels.width);
            view.cpu->apply(desc);
            // The rows of the target itself, so that the byte pass writes
            // them in place; inside a band it runs on this thread.
            QImage rowsOfTarget(bits + y0 * bytesPerLine, pixels.width, rows, bytesPerLine,
                                QImage::Format_ARGB32);
            view.bytes.apply({scratch.data(), pixels.width, rows, qint64(pixels.width) * 4},
                             rowsOfTarget);
        }
    });
}

} // namespace

KvOcioConfig::KvOcioConfig(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) { }

KvOcioConfig::~KvOcioConfig() = default;

std::shared_ptr<const KvOcioConfig> KvOcioConfig::load(const QString& path, QString* error)
{
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    try {
        impl->config = OCIO::Config::CreateFromFile(QFile::encodeName(path).constData());
        impl->config->validate();
    } catch (const OCIO::Exception& e) {
        setError(error,
                 QStringLiteral("cannot load the OpenColorIO config '%1': %2")
                     .arg(path, textOf(e.what())));
        return nullptr;
    }
    // Renders are scene-linear: without the role no view could be shown.
    if (!impl->config->hasRole(OCIO::ROLE_SCENE_LINEAR)) {
        setError(error,
                 QStringLiteral("cannot load the OpenColorIO config '%1': it has no %2 role")
                     .arg(path, textOf(OCIO::ROLE_SCENE_LINEAR)));
        return nullptr;
    }
    const OCIO::ConstConfigRcPtr& config = impl->config;
    for (int i = 0; i < config->getNumDisplays(); ++i) {
        const char* display = config->getDisplay(i);
        QStringList views;
        for (int j = 0; j < config->getNumViews(display); ++j)
            views << textOf(config->getView(display, j));
        impl->displays << textOf(display);
        impl->views.insert(textOf(display), views);
        impl->defaultViews.insert(textOf(display), textOf(config->getDefaultView(display)));
    }
    impl->defaultDisplay = textOf(config->getDefaultDisplay());
    return std::shared_ptr<const KvOcioConfig>(new KvOcioConfig(std::move(impl)));
}

QString KvOcioConfig::environmentPath()
{
    return qEnvironmentVariable("OCIO");
}

QString KvOcioConfig::path() const
{
    return m_impl->path;
}

QStringList KvOcioConfig::displays() const
{
    return m_impl->displays;
}

QStringList KvOcioConfig::views(const QString& display) const
{
    return m_impl->views.value(display);
}

QString KvOcioConfig::defaultDisplay() const
{
    return m_impl->defaultDisplay;
}

QString KvOcioConfig::defaultView(const QString& display) const
{
    return m_impl->defaultViews.value(display);
}

bool KvOcioConfig::apply(const KvFloatPixels& pixels, const KvViewSettings& settings,
                         QImage& target, QString* error) const
{
    const KvViewSettings s = settings.clamped();
    // Alpha shows without exposure or view, so the config has no part in it.
    if (!s.usesOcio() || s.channel == KvViewChannel::Alpha) {
        if (KvViewTransform(s).apply(pixels, target))
            return true;
        setError(error, QStringLiteral("not enough memory to show the image"));
        return false;
    }
    if (!m_impl->views.contains(s.ocioDisplay)) {
        setError(error,
                 QStringLiteral("the OpenColorIO config '%1' has no display '%2'")
                     .arg(m_impl->path, s.ocioDisplay));
        return false;
    }
    if (!m_impl->views.value(s.ocioDisplay).contains(s.ocioView)) {
        setError(error,
                 QStringLiteral("the display '%1' of the OpenColorIO config '%2' has no "
                                "view '%3'")
                     .arg(s.ocioDisplay, m_impl->path, s.ocioView));
        return false;
    }
    bool empty = false;
    uchar* bits = kvDisplayTarget(pixels, target, empty);
    if (empty)
        return true;
    if (!bits) {
        setError(error, QStringLiteral("not enough memory to show the image"));
        return false;
    }
    try {
        const KvOcioViewKey key{s.ocioDisplay, s.ocioView, s.exposure, s.gamma, s.channel};
        const auto view = m_impl->cache.find(
            key, [this](const KvOcioViewKey& k) { return buildView(m_impl->config, k); });
        applyView(*view, s.channel, pixels, bits, target.bytesPerLine());
    } catch (const OCIO::Exception& e) {
        setError(error,
                 QStringLiteral("cannot show the view '%1' of the display '%2' of the "
                                "OpenColorIO config '%3': %4")
                     .arg(s.ocioView, s.ocioDisplay, m_impl->path, textOf(e.what())));
        return false;
    }
    return true;
}
