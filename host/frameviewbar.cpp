// KvFrameViewBar: controls built from the settings' ranges and choice
// tables; state flows in through showSettings(), edits out one field at a
// time through the display view.
#include "host/frameviewbar.h"

#include "imaging/viewtransform.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayview.h"
#include "kvcore/kvfloatslider.h"
#include "kvcore/kvflowlayout.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// Keys step the exposure by half a stop: the slider's own step is too fine
// to cross a few stops by key.
constexpr double kExposureKeyStep = 0.5;
constexpr float kGammaStep = 0.05f;
// Room for the sliders' bars beside their labels and values.
constexpr int kExposureWidth = 260;
constexpr int kGammaWidth = 170;

struct ChannelKey
{
    KvViewChannel channel;
    Qt::Key key;
    const char* tip;
};

// The buttons stand in the bar in the order of these rows. The %1 in each tip is filled with the
// key's native text by makeChannelButtons().
const ChannelKey kChannelKeys[] = {
    {KvViewChannel::Rgb, Qt::Key_C, "Show the colour (%1)"},
    {KvViewChannel::Red, Qt::Key_R, "Show the red channel as grey (%1)"},
    {KvViewChannel::Green, Qt::Key_G, "Show the green channel as grey (%1)"},
    {KvViewChannel::Blue, Qt::Key_B, "Show the blue channel as grey (%1)"},
    {KvViewChannel::Alpha, Qt::Key_A, "Show the alpha as grey (%1)"},
    {KvViewChannel::Luminance, Qt::Key_L, "Show the luminance as grey (%1)"},
};

// The slider holds floats; the settings take the decimal it shows, so a
// typed 1.3 is the 1.3 that kvedit's --exposure 1.3 gives. Six digits bring
// back any decimal of six digits or fewer.
double decimalOf(float value)
{
    // For example 1.3f widened to double is about 1.29999995; printed with six digits it is "1.3",
    // which parses to the double 1.3.
    return QString::number(double(value), 'g', 6).toDouble();
}

// Null while there is no kvApp. The callers test for that, so the bar can be built without a host.
KvDisplayView* displayView()
{
    return kvApp ? kvApp->getDisplayView() : nullptr;
}

// Without a display view the controls show the values of a default KvViewSettings.
KvViewSettings currentSettings()
{
    KvDisplayView* view = displayView();
    return view ? view->settings() : KvViewSettings();
}

// The range is set before the value, so the default is judged against the right limits. The caller
// connects valueChanged afterwards, so this first value is not written to the settings.
KvFloatSlider* rangeSlider(QWidget* parent, const QString& label, const KvFloatRange& range,
                           float step)
{
    auto* slider = new KvFloatSlider(parent, label);
    slider->setMinMax(range.min, range.max);
    slider->setSensitivity(step);
    slider->setClamped(true);
    slider->setTextEditable(true);
    slider->setValue(range.def);
    return slider;
}

} // namespace

KvFrameViewBar::KvFrameViewBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KvFrameViewBar"));
    setToolTip(tr("How EXR and HDR renders are shown; 8-bit images show as they are"));
    // A narrow window wraps the controls onto a second line rather than
    // growing to fit them.
    auto* row = new KvFlowLayout;
    setLayout(row);
    row->setContentsMargins(6, 0, 6, 0);
    m_channels = new QButtonGroup(this);
    // Exclusive, so checking one button unchecks the one before; showSettings() relies on this and
    // only ever checks.
    m_channels->setExclusive(true);

    m_exposure = rangeSlider(this, tr("Exposure"), kExposureRange, float(kExposureStep));
    m_exposure->setObjectName(QStringLiteral("KvFrameExposure"));
    // This also runs when showSettings() moves the slider, but changeSettings() then returns at
    // once because m_showing is set. Otherwise merely showing a value would write it back, rounded
    // to six digits.
    connect(m_exposure, &KvFloatSlider::valueChanged, this, [this](float v) {
        changeSettings([v](KvViewSettings& s) { s.exposure = decimalOf(v); });
    });
    m_exposure->setMinimumWidth(kExposureWidth);
    row->addWidget(m_exposure);

    m_gamma = rangeSlider(this, tr("Gamma"), kDisplayGammaRange, kGammaStep);
    m_gamma->setObjectName(QStringLiteral("KvFrameGamma"));
    m_gamma->setToolTip(tr("Display gamma: the view's output is raised to 1 / gamma"));
    connect(m_gamma, &KvFloatSlider::valueChanged, this, [this](float v) {
        changeSettings([v](KvViewSettings& s) { s.gamma = decimalOf(v); });
    });
    m_gamma->setMinimumWidth(kGammaWidth);
    row->addWidget(m_gamma);

    m_view = new QComboBox(this);
    m_view->setObjectName(QStringLiteral("KvFrameView"));
    m_view->setToolTip(tr("The view transform from scene-linear values to the display"));
    // Filling the menu ends in showSettings(), which uses the sliders, m_view and m_channels, so
    // those must exist by now. The channel buttons do not yet, and showSettings() skips a button
    // it cannot find.
    fillViewMenu();
    // QComboBox emits activated only for a choice by the user, so setCurrentIndex() in
    // showSettings() does not come back through viewChosen().
    connect(m_view, QOverload<int>::of(&QComboBox::activated), this, &KvFrameViewBar::viewChosen);
    row->addWidget(m_view);

    row->addWidget(makeChannelButtons());

    m_layer = new QComboBox(this);
    m_layer->setObjectName(QStringLiteral("KvFrameLayer"));
    m_layer->setToolTip(tr("The layer of the file shown"));
    m_layer->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(m_layer, QOverload<int>::of(&QComboBox::activated), this, &KvFrameViewBar::layerChosen);
    row->addWidget(m_layer);

    addExposureKeys();
    if (KvDisplayView* view = displayView())
        connect(view, &KvDisplayView::changed, this, &KvFrameViewBar::showSettings);
    // Starts disabled and without layers until an image is announced. This also runs
    // showSettings() again, now that the channel buttons exist to be checked.
    showImageKind(false, KvFloatFileInfo(), QString());
}

QAction* KvFrameViewBar::addKey(const QKeySequence& key, const std::function<void()>& run)
{
    auto* action = new QAction(this);
    action->setShortcut(key);
    // The shortcut works while the widget the action is added to, or a child of it, has the focus.
    // The bar does not add it to itself; the owner does, through keyActions().
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, [this, run] {
        // The action stays enabled for 8-bit images, so the kind of image is tested when the key
        // is pressed.
        if (m_isFloat)
            run();
    });
    m_keys << action;
    return action;
}

QWidget* KvFrameViewBar::makeChannelButtons()
{
    auto* group = new QWidget(this);
    auto* buttons = new QHBoxLayout(group);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    for (const ChannelKey& entry : kChannelKeys) {
        // The channel's enum value serves as the button's id: idClicked casts it back to a channel
        // and channelButton() looks the button up by it.
        const int id = int(entry.channel);
        const QKeySequence key(entry.key);
        auto* button = new QToolButton(group);
        button->setObjectName(QStringLiteral("KvFrameChannel%1").arg(id));
        // The result of byId() is used unchecked, so each channel in kChannelKeys needs an entry
        // in kViewChannelChoices.
        button->setText(QString::fromLatin1(kViewChannelChoices.byId(id)->menuText));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolTip(tr(entry.tip).arg(key.toString(QKeySequence::NativeText)));
        m_channels->addButton(button, id);
        buttons->addWidget(button);
        addKey(key, [this, channel = entry.channel] {
            changeSettings([channel](KvViewSettings& s) { s.channel = channel; });
        });
    }
    connect(m_channels, &QButtonGroup::idClicked, this, [this](int id) {
        changeSettings([id](KvViewSettings& s) { s.channel = KvViewChannel(id); });
    });
    return group;
}

void KvFrameViewBar::addExposureKeys()
{
    const QKeySequence up(Qt::Key_BracketRight);
    const QKeySequence down(Qt::Key_BracketLeft);
    const QKeySequence reset(Qt::Key_0);
    // The step is added to the stored exposure, not to the slider's float: from 1.3 this key gives
    // 1.8 and the next one 0.8.
    addKey(up,
           [this] { changeSettings([](KvViewSettings& s) { s.exposure += kExposureKeyStep; }); });
    addKey(down,
           [this] { changeSettings([](KvViewSettings& s) { s.exposure -= kExposureKeyStep; }); });
    addKey(reset,
           [this] { changeSettings([](KvViewSettings& s) { s.exposure = kExposureRange.def; }); });
    m_exposure->setToolTip(
        tr("Exposure in stops: each stop doubles the light. %1 raises it by half a stop, %2 "
           "lowers it, %3 resets it")
            .arg(up.toString(QKeySequence::NativeText), down.toString(QKeySequence::NativeText),
                 reset.toString(QKeySequence::NativeText)));
}

QAbstractButton* KvFrameViewBar::channelButton(KvViewChannel channel) const
{
    return m_channels->button(int(channel));
}

// Copies the current settings, lets `change` edit its field and writes the whole set back, so the
// other fields keep their values. Does nothing while the controls are being filled or when there
// is no display view.
void KvFrameViewBar::changeSettings(const std::function<void(KvViewSettings&)>& change)
{
    KvDisplayView* view = displayView();
    if (m_showing || !view)
        return;
    KvViewSettings s = view->settings();
    change(s);
    view->setSettings(s);
    // A clamped or unchanged value still shows what the settings hold.
    showSettings();
}

// Rebuilds the whole menu. The item data tells the two kinds of entry apart: a built-in view
// carries its id as an int, an OpenColorIO view a list of display and view. viewChosen() and
// showSettings() both depend on that form.
void KvFrameViewBar::fillViewMenu()
{
    ++m_showing;
    m_view->clear();
    for (const KvChoice& choice : kViewChoices)
        m_view->addItem(QString::fromLatin1(choice.menuText), choice.id);
    if (!m_ocioViews.isEmpty())
        m_view->insertSeparator(m_view->count());
    for (const auto& displayView : m_ocioViews)
        m_view->addItem(tr("%1 / %2").arg(displayView.first, displayView.second),
                        QStringList{displayView.first, displayView.second});
    --m_showing;
    // Clearing the menu lost its current entry, so it is selected again from the settings once
    // m_showing is back down.
    showSettings();
}

void KvFrameViewBar::setOcioViews(const QList<QPair<QString, QString>>& displayViews)
{
    m_ocioViews = displayViews;
    fillViewMenu();
}

void KvFrameViewBar::viewChosen(int index)
{
    const QVariant data = m_view->itemData(index);
    // An int does not convert to a string list, so a built-in entry gives an empty list: both
    // OpenColorIO names are cleared and the view is set. An OpenColorIO entry leaves s.view alone,
    // which keeps the last built-in view as the one to fall back on. Capturing `data` by reference
    // is fine because changeSettings() calls this before it returns.
    changeSettings([&data](KvViewSettings& s) {
        const QStringList ocio = data.toStringList();
        s.ocioDisplay = ocio.value(0);
        s.ocioView = ocio.value(1);
        if (ocio.isEmpty())
            s.view = KvView(data.toInt());
    });
}

void KvFrameViewBar::layerChosen(int index)
{
    // The item's data is the layer's name in the file; the text may be the translated "Default"
    // for a layer without a name.
    if (KvDisplayView* view = displayView(); view && !m_showing)
        view->setLayer(m_layer->itemData(index).toString());
}

void KvFrameViewBar::showImageKind(bool isFloat, const KvFloatFileInfo& info,
                                   const QString& layerShown)
{
    m_isFloat = isFloat;
    ++m_showing;
    m_layer->clear();
    if (isFloat) {
        for (const KvFloatLayerInfo& layer : info.layers) {
            // Layers that cannot be read are left out, so menu positions need not match positions
            // in info.layers; the layer is found by name instead.
            if (layer.readable)
                m_layer->addItem(layer.name.isEmpty() ? tr("Default") : layer.name, layer.name);
        }
        // A layer that is not listed gives -1, which leaves the menu with no entry selected.
        m_layer->setCurrentIndex(m_layer->findData(layerShown));
    }
    --m_showing;
    for (QWidget* control : std::initializer_list<QWidget*>{m_exposure, m_gamma, m_view})
        control->setEnabled(isFloat);
    for (QAbstractButton* button : m_channels->buttons())
        button->setEnabled(isFloat);
    // With a single layer the menu stays visible and names it, but there is nothing to choose.
    m_layer->setEnabled(isFloat && m_layer->count() > 1);
    m_layer->setVisible(isFloat);
    showSettings();
}

void KvFrameViewBar::showSettings()
{
    const KvViewSettings s = currentSettings();
    // A counter rather than a flag, so that a nested pair of ++ and -- cannot end the outer one
    // early. Each ++ needs its -- on every way out.
    ++m_showing;
    m_exposure->setValue(float(s.exposure));
    m_gamma->setValue(float(s.gamma));
    // Both names must match an entry's list. -1 stands for "no OpenColorIO view" as well as "not
    // in the menu", and both go on to the built-in view.
    int viewIndex = s.usesOcio() ? m_view->findData(QStringList{s.ocioDisplay, s.ocioView}) : -1;
    // An OpenColorIO view the menu does not list (no config now) is drawn
    // by the built-in view, so the menu names that one.
    if (viewIndex < 0)
        viewIndex = m_view->findData(int(s.view));
    m_view->setCurrentIndex(viewIndex);
    if (QAbstractButton* button = channelButton(s.channel))
        button->setChecked(true);
    --m_showing;
}
