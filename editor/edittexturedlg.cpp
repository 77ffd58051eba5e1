// The Render Editor dialog shell: construction, the layout of the parts the
// controllers build, the command bar, looks, and the window's own keys, size
// and place.
#include "editor/edittexturedlg.h"

#include "albumlink/albumiconview.h"
#include "editing/choicetables.h"
#include "editing/editlayer.h"
#include "editing/lookstate.h"
#include "editor/adjustmentscontroller.h"
#include "editor/albumstripcontroller.h"
#include "editor/albumstrippanel.h"
#include "editor/blendcontroller.h"
#include "editor/busycursor.h"
#include "editor/commandbar.h"
#include "editor/comparecontroller.h"
#include "editor/editorpreferences.h"
#include "editor/editorscreen.h"
#include "editor/editorsession.h"
#include "editor/imagefilescontroller.h"
#include "editor/imagesourcepanel.h"
#include "editor/imagesourcescontroller.h"
#include "editor/layerresultview.h"
#include "editor/lookmenu.h"
#include "editor/resultspanel.h"
#include "editor/stripsplitter.h"
#include "editor/viewscontroller.h"
#include "filters/filterwidgets.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvappsettings.h"
#include "kvcore/kvextendedtabwidget.h"
#include "kvcore/kvmainwindow.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGridLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Low enough that the editor fits a 1024 x 700 screen; the column scrolls.
const int kLeftColumnMinHeight = 240;
// The render the editor opens large enough to show at 100 %.
const QSize kShownRender(640, 480);
const char* const kGeometryKey = "Geometry";
// Room kept for a window frame the editor does not have before it is shown.
const int kFrameAllowance = 40;

} // namespace

KvEditTextureDlg::KvEditTextureDlg(QWidget* parent, int albumIndex)
    : KvBasicDialog(parent, QStringLiteral("KvEditImage")),
      m_session(std::make_unique<KvEditorSession>()),
      m_album(std::make_unique<KvAlbumStripController>(*m_session, this)),
      m_adjustments(std::make_unique<KvAdjustmentsController>(*m_session)),
      m_blend(std::make_unique<KvBlendController>(*m_session)),
      m_views(std::make_unique<KvViewsController>(*m_session, *m_album, this)),
      m_sources(std::make_unique<KvImageSourcesController>(*m_session, *m_album)),
      m_files(std::make_unique<KvImageFilesController>(*m_session, *m_album, *m_sources, *m_views,
                                                       this))
{
    m_album->setHooks({[this](int layer) { rendAlbumSelectedToLayer(layer); },
                       [this] { fileSaveAs(); }, [this] { editCopyToClipboard(); }});
    setSizeGripEnabled(true);
    kvInstallFilterWidgets({kStrengthChoices, kGrayModeChoices});
    createStandardFilters(m_session->filterList0, this, SLOT(filterParmsChanged()));
    createStandardFilters(m_session->filterList1, this, SLOT(filterParmsChanged()));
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
    m_views->showEmptyHint(m_album->strip() != nullptr);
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

    // The album strip sits under the views in a splitter, so that it can be
    // collapsed and the views take its room.
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("KvEditorMainArea"));
    auto* topGrid = new QGridLayout(top);
    topGrid->setContentsMargins(0, 0, 0, 0);
    topGrid->setSpacing(5);
    topGrid->addWidget(buildLeftColumn(), 0, 0, 2, 1);
    // A taller editor gives its height to the views and the left column,
    // not to the command bar or the album strip.
    topGrid->setRowStretch(0, 1);
    topGrid->setRowStretch(1, 1);
    topGrid->addWidget(buildViewTabs(), 0, 1, 2, 1);
    topGrid->addWidget(buildCommandButtons(), 2, 0, 1, 2);
    m_split = new KvStripSplitter(this, top);
    m_split->setStrip(buildAlbumStrip());
    grid->addWidget(m_split, 0, 0);

    imageMenu0Build();
    imageMenu1Build();
    compareMenu0Build();
    compareMenu0Changed(0);
    compareMenu1Build();
    compareMenu1Changed(1);
}

QWidget* KvEditTextureDlg::buildLeftColumn()
{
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

    KvImageSourcePanel* sources = m_sources->buildPanel(
        left, [this](QWidget* box) { return m_blend->buildPanel(box); });
    connect(sources, &KvImageSourcePanel::filesDropped, m_files.get(),
            &KvImageFilesController::loadDroppedFiles);
    column->addWidget(sources);

    KvExtendedTabWidget* tabs = m_adjustments->buildTabs(this);
    connect(tabs, qOverload<QWidget*>(&KvExtendedTabWidget::currentChanged), this,
            &KvEditTextureDlg::adjustTabChanged);
    tabs->setParent(left);
    column->addWidget(tabs, 1);
    tabs->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    leftScroll->setWidget(left);
    leftScroll->setMinimumWidth(left->minimumSizeHint().width()
                                + leftScroll->verticalScrollBar()->sizeHint().width());
    leftScroll->setMinimumHeight(kLeftColumnMinHeight);
    leftScroll->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return leftScroll;
}

QWidget* KvEditTextureDlg::buildViewTabs()
{
    KvExtendedTabWidget* tabs = m_views->buildTabs(this);
    const KvResultsPanel* results = m_views->resultsPanel();
    connect(results, &KvResultsPanel::saveAsClicked, this, &KvEditTextureDlg::fileSaveAs);
    connect(results, &KvResultsPanel::openClicked, this, &KvEditTextureDlg::fileOpen);
    connect(results, &KvResultsPanel::toAlbumClicked, this, &KvEditTextureDlg::saveToAlbum);
    connect(results, &KvResultsPanel::copyClicked, this, &KvEditTextureDlg::editCopyToClipboard);
    connect(results, &KvResultsPanel::pasteClicked, this,
            &KvEditTextureDlg::editPasteFromClipboard);
    connect(tabs, qOverload<QWidget*>(&KvExtendedTabWidget::currentChanged), this,
            &KvEditTextureDlg::viewTabChanged);
    return tabs;
}

QWidget* KvEditTextureDlg::buildCommandButtons()
{
    KvLookMenu::Hooks hooks;
    const KvEditorSession& session = *m_session;
    hooks.currentLook = [&session] { return lookOfState(session.state); };
    hooks.applyLook = [this](const KvLook& look) { applyLook(look); };
    hooks.layerFile = [&session](int layer) { return session.layer(layer)->sourceFile(); };
    hooks.layerHasImage = [&session](int layer) {
        return !session.layer(layer)->sourceImage()->isNull();
    };
    auto* commandBar = new KvCommandBar(this, [this, &hooks](QWidget* bar) {
        return (new KvLookMenu(this, bar, std::move(hooks)))->button();
    });
    connect(commandBar, &KvCommandBar::resetAllClicked, this, &KvEditTextureDlg::resetAll);
    connect(commandBar, &KvCommandBar::resetTabClicked, this, &KvEditTextureDlg::resetTabValues);
    connect(commandBar, &KvCommandBar::zoomOutClicked, this, &KvEditTextureDlg::zoomOut);
    connect(commandBar, &KvCommandBar::zoomInClicked, this, &KvEditTextureDlg::zoomIn);
    connect(commandBar, &KvCommandBar::zoomFitClicked, this, &KvEditTextureDlg::zoomToFit);
    m_views->attachCommandBar(commandBar);
    return commandBar;
}

QWidget* KvEditTextureDlg::buildAlbumStrip()
{
    KvAlbumStripPanel* strip = m_album->buildStrip(this);
    if (strip)
        connect(strip, &KvAlbumStripPanel::entryDoubleClicked, this,
                &KvEditTextureDlg::rendAlbumDoubleClicked);
    return strip;
}

void KvEditTextureDlg::applyLook(const KvLook& look)
{
    const KvBusyCursor busy;
    KvEditorSession& session = *m_session;
    {
        const KvUpdateSuppressor suppress(session.state);
        applyLookToState(look, session.state, session.filterList0, session.filterList1);
        if (m_sources->panel())
            m_sources->panel()->showActive(session.state.activeLayer);
        m_adjustments->syncControls(session.activeEditLayer());
        m_adjustments->syncLevelsControls();
        m_blend->syncControls();
        // The controls' own slots mark the active layer changed; a layer the
        // look leaves out is still to be shown as loaded.
        if (!look.primary)
            applyLookLayer(std::nullopt, *session.state.primaryLayer, session.filterList0);
        if (!look.secondary)
            applyLookLayer(std::nullopt, *session.state.secondaryLayer, session.filterList1);
    }
    session.refreshEditor();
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
    if (KvAlbumIconView* strip = m_album->stripView())
        strip->doItemsLayout();
    const KvEditorState& state = m_session->state;
    m_views->displayResult(*state.resultImage, state.resultsZoom);
    m_views->compare().refresh(state.compareZoom);
}

// --- Size and place: large enough for a render at 100 % on the screen it
// opens on, and where it was last closed ---

QSize KvEditTextureDlg::preferredSize(const QSize& area)
{
    // Grow from the minimum by what the Results view still lacks; the views
    // share the growth with other panes, so a few rounds settle it.
    const QSize limit = area.boundedTo(maximumSize()).expandedTo(minimumSizeHint());
    QSize size = minimumSizeHint();
    const KvResultsPanel* results = m_views->resultsPanel();
    for (int round = 0; round < 4 && results && layout(); ++round) {
        resize(size);
        layout()->activate();
        const QSize viewport = results->view()->viewport()->size();
        const QSize lacking(std::max(0, kShownRender.width() - viewport.width()),
                            std::max(0, kShownRender.height() - viewport.height()));
        const QSize next = (size + lacking).boundedTo(limit);
        if (next == size)
            break;
        size = next;
    }
    return size;
}

void KvEditTextureDlg::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && !placed) {
        placed = true;
        const QByteArray geometry = KvAppSettings(KvEditorPreferences::settingsGroup())
                                        .getValue(QLatin1String(kGeometryKey))
                                        .toByteArray();
        if (geometry.isEmpty() || !restoreGeometry(geometry)) {
            // Without a frame yet, leave it room for its title bar.
            const QRect area = editorAvailableArea(this);
            resize(preferredSize(area.size() - QSize(0, kFrameAllowance)));
        }
        m_split->restoreSplit();
        if (KvEditorPreferences::isOn(KvEditorPreferences::Switch::FitLargeImagesWhenOpened)) {
            layout()->activate();
            m_views->fitLargeResult();
        }
    }
    KvBasicDialog::showEvent(event);
}

void KvEditTextureDlg::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous()) {
        KvAppSettings(KvEditorPreferences::settingsGroup())
            .setValue(QLatin1String(kGeometryKey), saveGeometry());
        m_split->saveSplit();
    }
    KvBasicDialog::hideEvent(event);
}
