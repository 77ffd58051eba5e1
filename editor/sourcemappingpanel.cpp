// KvSourceMappingPanel: sliders from the mapping's descriptor, menus from
// the view table and the file's layers.
#include "editor/sourcemappingpanel.h"

#include "base/viewsettings.h"
#include "editing/layersettings.h"
#include "editor/adjustpage.h"
#include "editor/idmenu.h"
#include "imaging/viewtransform.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayview.h"
#include "kvcore/kvfloatslider.h"
#include "ocio/displaymapping.h"
#include "ocio/ocioconfig.h"

#include <QAbstractButton>
#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Stands in for an empty layer name on screen only; layerChosen still reports the empty name.
const QString kDefaultLayer = QStringLiteral("(default layer)");

// Hands the menu back through the reference. The menu is a child of the button, so the button's
// parent ends up owning both.
QPushButton* menuButton(QWidget* parent, KvIdMenu*& menu)
{
    auto* button = new QPushButton(parent);
    button->setAutoDefault(false);
    menu = new KvIdMenu(button);
    button->setMenu(menu);
    return button;
}

// The button's text shows the current choice, and viewText() and layerText() read it back from
// there.
void setButtonText(KvIdMenu* menu, const QString& text)
{
    if (QAbstractButton* button = KvIdMenu::ownerButton(menu))
        button->setText(text);
}

QString buttonText(const KvIdMenu* menu)
{
    const QAbstractButton* button = KvIdMenu::ownerButton(menu);
    return button ? button->text() : QString();
}

// Stored views have the form "ocio:Display/View"; hostOcioViews() builds them and viewMenuText()
// takes the prefix off again.
const QString kOcioPrefix = QStringLiteral("ocio:");
// Menu ids of the OpenColorIO views, after the built-in ones.
constexpr int kOcioViewIds = 1000;

// A built-in view by its menu text, an OpenColorIO one as "Display / View".
QString viewMenuText(const QString& view)
{
    // Built-in names are tried first. "ocio:sRGB/Film" is in that case not found and becomes "sRGB
    // / Film"; a name of neither kind is shown unchanged.
    if (const KvChoice* c = kViewChoices.byName(view.toUtf8().constData()))
        return QString::fromLatin1(c->menuText);
    if (view.startsWith(kOcioPrefix))
        return view.mid(kOcioPrefix.size()).replace(QLatin1Char('/'), QStringLiteral(" / "));
    return view;
}

// The views of the config the host's preference (else $OCIO) names; none
// when it names none or it cannot be loaded.
QStringList hostOcioViews()
{
    // Without a host application the path is empty.
    const QString path = kvApp ? kvApp->getDisplayView()->ocioConfigPath() : QString();
    const std::shared_ptr<const KvOcioConfig> config = kvSharedOcioConfig(path);
    QStringList views;
    if (config) {
        // The views are flattened display by display, and a view's place in this list becomes its
        // menu id.
        for (const QString& display : config->displays())
            for (const QString& view : config->views(display))
                views << kOcioPrefix + display + QLatin1Char('/') + view;
    }
    return views;
}

} // namespace

KvSourceMappingPanel::KvSourceMappingPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Source Mapping"), parent)
{
    setObjectName(QStringLiteral("KvSourceMappingBox"));
    setWhatsThis(QStringLiteral(
        "<b>Source Mapping:</b><br>How a float image (EXR, HDR) becomes the 8-bit image the "
        "adjustments work on: an exposure in stops, a view and a display gamma, and the layer "
        "of a multi-layer file. Images of 8 or 16 bits have no mapping."));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(5);
    // The two sliders take rows 0 and 1, exposure and then gamma. Setting a slider from
    // showMapping() can also reach this callback, so m_showing holds back the report and only
    // other changes are emitted.
    m_sliders = KvAdjustPageBuilder("source").addSliderRows(
        grid, 0, KvLayerSettings(), [this](int index, float value) {
            if (!m_showing)
                emit numberChanged(index, value);
        });
    // Stops and a gamma read as they are, not as percentages.
    for (KvFloatSlider* slider : m_sliders)
        slider->setDisplayAsPercent(false);
    m_sliders[0]->setSensitivity(float(kExposureStep));

    grid->addWidget(new QLabel(QStringLiteral("View"), this), 2, 0, Qt::AlignRight);
    grid->addWidget(menuButton(this, m_viewMenu), 2, 1);
    m_viewMenu->insertChoices(kViewChoices);
    // An id from kOcioViewIds up is a place in m_ocioViews: 1002 is the third view. Below that it
    // must be the id of a built-in choice, since the result of byId() is used without a test, so
    // built-in ids have to stay under 1000.
    connect(m_viewMenu, &KvIdMenu::activated, this, [this](int id) {
        if (id >= kOcioViewIds)
            emit viewChosen(m_ocioViews.value(id - kOcioViewIds));
        else
            emit viewChosen(QString::fromLatin1(kViewChoices.byId(id)->cliName));
    });
    grid->addWidget(new QLabel(QStringLiteral("Layer"), this), 3, 0, Qt::AlignRight);
    grid->addWidget(menuButton(this, m_layerMenu), 3, 1);
    // The id is the entry's place in m_layers, so the name reported is the stored one and not the
    // text on the menu.
    connect(m_layerMenu, &KvIdMenu::activated, this,
            [this](int index) { emit layerChosen(m_layers.value(index)); });

    // Spans both columns under the controls and takes no room until showProblem() has a text for
    // it.
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("sourceMappingProblem"));
    m_problem->setWordWrap(true);
    m_problem->hide();
    grid->addWidget(m_problem, 4, 0, 1, 2);
    // Comes last because it writes to the sliders and both menus; the box starts disabled, with
    // default settings and no layers.
    showMapping(KvLayerSettings(), QStringList(), false);
}

// Runs on each showMapping(), so an unchanged list returns early and leaves the menu's entries in
// place.
void KvSourceMappingPanel::followOcioViews()
{
    const QStringList views = hostOcioViews();
    if (views == m_ocioViews)
        return;
    // Deleting an action also removes it from the menu. Only the entries added here are in this
    // list, so the built-in views stay.
    for (QAction* action : qAsConst(m_ocioActions))
        delete action;
    m_ocioActions.clear();
    // Must change together with the entries, because the ids of the menu are looked up in this
    // list.
    m_ocioViews = views;
    // The separator is recorded with the entries so that it goes when they do; without views there
    // is none.
    if (!views.isEmpty())
        m_ocioActions << m_viewMenu->insertSeparator();
    for (int i = 0; i < views.size(); ++i)
        m_ocioActions << m_viewMenu->insertItem(viewMenuText(views[i]), kOcioViewIds + i);
}

void KvSourceMappingPanel::showMapping(const KvLayerSettings& settings, const QStringList& layers,
                                       bool enabled)
{
    // Stays set until the end of the method, so an early return added in between would silence the
    // sliders for good.
    m_showing = true;
    // The host's config may have changed since the last refresh.
    followOcioViews();
    m_sliders[0]->setValue(settings.source.exposure);
    m_sliders[1]->setValue(settings.source.gamma);
    setButtonText(m_viewMenu, viewMenuText(settings.source.view));
    // Replaced together with the menu below, whose ids are places in this list. For the layers ""
    // and "diffuse" the menu reads "(default layer)" with id 0 and "diffuse" with id 1.
    m_layers = layers;
    m_layerMenu->clear();
    for (int i = 0; i < layers.size(); ++i)
        m_layerMenu->insertItem(layers[i].isEmpty() ? kDefaultLayer : layers[i], i);
    // The button shows the layer of the settings even if the list does not contain it.
    const QString& layer = settings.source.layer;
    setButtonText(m_layerMenu, layer.isEmpty() ? kDefaultLayer : layer);
    // Disabling the group box disables all the controls in it, while their values stay visible.
    setEnabled(enabled);
    m_showing = false;
}

// An empty text hides the label, so a caller clears an old message by passing an empty one.
void KvSourceMappingPanel::showProblem(const QString& problem)
{
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

QString KvSourceMappingPanel::viewText() const
{
    return buttonText(m_viewMenu);
}

QString KvSourceMappingPanel::layerText() const
{
    return buttonText(m_layerMenu);
}
