// The Render Editor dialog shell: construction, layout, tabs and command bar.
#include "editor/edittexturedlg.h"

#include "editing/lookstate.h"
#include "editor/lookmenu.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

#include "albumlink/albumiconview.h"
#include "editing/editlayer.h"
#include "editor/brightnesspanel.h"
#include "editor/colorpanel.h"
#include "editor/commandbar.h"
#include "editor/filterlistview.h"
#include "editor/filterspanel.h"
#include "editor/layerresultview.h"
#include "editor/levelspanel.h"
#include "editor/orientationpanel.h"
#include "filters/filterwidgets.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvappsettings.h"
#include "kvcore/kvextendedtabwidget.h"
#include "kvcore/kvfloatslider.h"
#include "kvcore/kvmainwindow.h"

namespace {

// Low enough that the editor fits a 1024 x 700 screen; the column scrolls.
const int kLeftColumnMinHeight = 240;

} // namespace

KvEditTextureDlg::KvEditTextureDlg(QWidget* parent, int albumIndex)
    : KvBasicDialog(parent, QStringLiteral("KvEditImage"))
{
    setSizeGripEnabled(true);
    createFilters();
    buildLayout();
    setModal(false);
    showApplyButton(false);
    showCancelButton(false);
    setWindowFlags(windowFlags() | Qt::Dialog | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::CustomizeWindowHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Render Editor"));
    // OK is no default button: Return pressed anywhere would close the editor
    // and, with it, every adjustment.
    okButton()->setDefault(false);
    okButton()->setAutoDefault(false);
    if (albumIndex >= 0)
        imageMenu0Changed(albumIndex);
}

KvEditTextureDlg::~KvEditTextureDlg()
{
    // The widgets outlive this body (the base deletes them); a tab widget that
    // loses its pages must not call back into a half-destroyed editor.
    const QList<QObject*> children = findChildren<QObject*>();
    for (QObject* child : children)
        child->disconnect(this);
}

KvEditTextureDlg* KvEditTextureDlg::openEditor(int albumIndex)
{
    QWidget* parent = kvApp ? kvApp->getInterface() : nullptr;
    // Read before the editor is built, so that a short Ctrl press counts even
    // when loading the album entry takes a while.
    const bool modeless = KvApp::modifierKeyState() & Qt::ControlModifier;
    auto* editor = new KvEditTextureDlg(parent, albumIndex);
    // Nothing uses a closed editor again; its images go with it rather than
    // piling up under the main window for the rest of the session.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setModal(!modeless);
    editor->show();
    return editor;
}

void KvEditTextureDlg::createFilters()
{
    kvInstallFilterWidgets();
    createStandardFilters(filterList0, this, SLOT(filterParmsChanged()));
    createStandardFilters(filterList1, this, SLOT(filterParmsChanged()));
}

void KvEditTextureDlg::buildLayout()
{
    auto* grid = new QGridLayout();
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(5);
    grid->setObjectName(QStringLiteral("RenderEditorDlgLayout"));
    addLayout(grid, 0);

    if (kvApp && kvApp->getInterface()) {
        const QWidget* mainWindow = kvApp->getInterface();
        setMaximumSize(mainWindow->width(), mainWindow->height());
    }

    // The left column scrolls on a screen too low for it.
    auto* leftScroll = new QScrollArea(this);
    leftScroll->setObjectName(QStringLiteral("KvEditorLeftColumn"));
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftScroll->setWidgetResizable(true);
    auto* left = new QWidget(leftScroll);
    auto* column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    if (QWidget* sources = buildImageSourcePanel(left))
        column->addWidget(sources);
    if (QWidget* tabs = buildAdjustTabs()) {
        tabs->setParent(left);
        column->addWidget(tabs, 1);
        tabs->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    leftScroll->setWidget(left);
    leftScroll->setMinimumWidth(left->minimumSizeHint().width()
                                + leftScroll->verticalScrollBar()->sizeHint().width());
    leftScroll->setMinimumHeight(kLeftColumnMinHeight);
    leftScroll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    grid->addWidget(leftScroll, 0, 0, 2, 1);
    // A taller editor gives its height to the views and the left column,
    // not to the command bar or the album strip.
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);
    if (QWidget* views = buildViewTabs())
        grid->addWidget(views, 0, 1, 2, 1);
    if (QWidget* commands = buildCommandButtons())
        grid->addWidget(commands, 2, 0, 1, 2);
    if (QWidget* strip = buildAlbumWidget())
        grid->addWidget(strip, 3, 0, 1, 2);

    imageMenu0Build();
    imageMenu1Build();
    compareMenu0Build();
    compareMenu0Changed(0);
    compareMenu1Build();
    compareMenu1Changed(1);
}

QWidget* KvEditTextureDlg::buildAdjustTabs()
{
    adjustTabs = new KvExtendedTabWidget(this, true);
    adjustTabs->setFixedWidth(400);
    // resetTabValues() relies on these indices.
    adjustTabs->addTab(buildColorTab(adjustTabs), QStringLiteral("Color"));
    adjustTabs->addTab(buildBrightnessTab(adjustTabs), QStringLiteral("Brightness"));
    adjustTabs->addTab(buildFiltersTab(adjustTabs), QStringLiteral("Filters"));
    adjustTabs->addTab(buildLevelsTab(adjustTabs), QStringLiteral("Levels"));
    adjustTabs->addTab(buildOrientationTab(adjustTabs), QStringLiteral("Orientation"));
    connect(adjustTabs, qOverload<QWidget*>(&KvExtendedTabWidget::currentChanged), this,
            &KvEditTextureDlg::adjustTabChanged);
    return adjustTabs;
}

QWidget* KvEditTextureDlg::buildCommandButtons()
{
    KvLookMenu::Hooks hooks;
    hooks.currentLook = [this] { return lookOfState(state); };
    hooks.applyLook = [this](const KvLook& look) { applyLook(look); };
    hooks.layerFile = [this](int layer) {
        return (layer == SecondaryLayer ? state.secondaryLayer : state.primaryLayer)->sourceFile();
    };
    hooks.layerHasImage = [this](int layer) {
        return !(layer == SecondaryLayer ? state.secondaryLayer : state.primaryLayer)
                    ->sourceImage()
                    ->isNull();
    };
    commandBar = new KvCommandBar(this, [this, &hooks](QWidget* bar) {
        lookMenu = new KvLookMenu(this, bar, std::move(hooks));
        return lookMenu->button();
    });
    connect(commandBar, &KvCommandBar::resetAllClicked, this, &KvEditTextureDlg::resetAll);
    connect(commandBar, &KvCommandBar::resetTabClicked, this, &KvEditTextureDlg::resetTabValues);
    connect(commandBar, &KvCommandBar::zoomOutClicked, this, &KvEditTextureDlg::zoomOut);
    connect(commandBar, &KvCommandBar::zoomInClicked, this, &KvEditTextureDlg::zoomIn);
    connect(commandBar, &KvCommandBar::zoomFitClicked, this, &KvEditTextureDlg::zoomToFit);
    installZoomKeys();
    return commandBar;
}

void KvEditTextureDlg::adjustTabChanged(QWidget*)
{
    refreshEditor();
}

void KvEditTextureDlg::refreshEditor()
{
    recomputeActiveLayer();
    composeResult();
    refreshCompare(state.compareZoom);
}

void KvEditTextureDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        KvBasicDialog::keyPressEvent(event);
        return;
    }
    // Buttons other than push buttons (radio buttons, check boxes) and push
    // buttons that are no auto-default pass Return on: it presses them here.
    auto* button = qobject_cast<QAbstractButton*>(focusWidget());
    if (button && button->isEnabled() && button->isVisible())
        button->click();
    event->accept();
}

void KvEditTextureDlg::resizeEvent(QResizeEvent* event)
{
    KvBasicDialog::resizeEvent(event);
    if (stripView())
        stripView()->doItemsLayout();
    displayResult(*state.resultImage, state.resultsZoom);
    refreshCompare(state.compareZoom);
}
