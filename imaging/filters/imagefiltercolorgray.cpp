// KvImageFilterColorGray: the grey level of each mode, the pass over the image
// and the mode panel.
#include "imaging/filters/imagefiltercolorgray.h"

#include "imaging/filters/filteroptionsframe.h"
#include "imaging/mapwords.h"
#include "imaging/pixel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The grey level, nominally 0.0 to 1.0, of one pixel word (alpha ignored).
float grayLevel(QRgb word, int mode)
{
    const float r = byteToFloat(qRed(word));
    const float g = byteToFloat(qGreen(word));
    const float b = byteToFloat(qBlue(word));
    switch (mode) {
    case KvImageFilterColorGray::RgbAverage:
        return (r + g + b) / 3.0f;
    case KvImageFilterColorGray::RgbHigh:
        return std::max(std::max(r, g), b);
    case KvImageFilterColorGray::RgbLow:
        return std::min(std::min(r, g), b);
    case KvImageFilterColorGray::Hue: {
        int h = 0, s = 0, v = 0;
        rgbToHsv(word, h, s, v);
        // Hue 120 gives 0.334 and so byte 85. A grey pixel has hue -1, and its slightly negative
        // level is raised to 0 by grayByte.
        return float(h) / 359.0f;
    }
    case KvImageFilterColorGray::Saturation:
        return float(hsvSaturation(word)) / 255.0f;
    case KvImageFilterColorGray::Value:
        return float(hsvValue(word)) / 255.0f;
    default:
        // Gamma and any unknown mode end here. The weights add up to 1, so white stays white; pure
        // red gives 0.299 and so byte 76.
        return 0.299f * r + 0.587f * g + 0.114f * b;
    }
}

// Clamped in float first, so the truncation only ever sees 0 to 255.
int grayByte(float level)
{
    float g = level * 255.0f;
    if (g > 255.0f)
        g = 255.0f;
    // Written as a negated test so that NaN, which fails every comparison, becomes 0 as well.
    if (!(g > 0.0f))
        g = 0.0f;
    return truncToInt(g);
}

} // namespace

KvImageFilterColorGray::KvImageFilterColorGray(const QString& name) : KvImageFilterColor(name) { }

void KvImageFilterColorGray::applyColor(const QImage* src, QImage* dst, int)
{
    if (!src || !dst || src->isNull())
        return;
    const QImage in = withPlainWords(*src);
    // The lambda captures this copy by value, so one mode holds for the whole image.
    const int mode = grayMode;
    mapWords(in, *dst, [mode](QRgb word) {
        const int v = grayByte(grayLevel(word, mode));
        // The source alpha is dropped: every result is opaque.
        return packOpaque(v, v, v);
    });
}

QWidget* KvImageFilterColorGray::buildOptionsWidget(QWidget* parent)
{
    const KvFilterOptionsFrame frame = buildFilterOptionsFrame(name, parent, Qt::AlignTop);
    frame.groupLayout->setSpacing(3);
    connect(frame.buttons, &QButtonGroup::idClicked, this, &KvImageFilterColorGray::radioChanged);

    // The rows stand in panel order. The id, not the position, is stored in grayMode and chosen by
    // grayLevel, so reordering rows changes only the look.
    const struct
    {
        const char* text;
        int id;
    } modes[] = {{"Gamma", Gamma},
                 {"RGB Average", RgbAverage},
                 {"RGB Low/Black", RgbLow},
                 {"RGB High/White", RgbHigh},
                 {"Hue", Hue},
                 {"Saturation", Saturation},
                 {"Value", Value}};
    for (const auto& mode : modes) {
        auto* button = new QRadioButton(QString::fromLatin1(mode.text), frame.group);
        frame.groupLayout->addWidget(button);
        frame.buttons->addButton(button, mode.id);
    }
    // setChecked() does not emit idClicked, so opening the panel neither calls radioChanged nor
    // signals a change. A grayMode without a button leaves all of them unchecked.
    if (QAbstractButton* button = frame.buttons->button(grayMode))
        button->setChecked(true);

    frame.layout->addWidget(frame.group);
    return frame.widget;
}

void KvImageFilterColorGray::radioChanged(int newValue)
{
    // Stored before the signal, so a receiver that recomputes at once already gets the new mode.
    grayMode = newValue;
    emit parmsChanged();
}
