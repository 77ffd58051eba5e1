// KvImageSourcesController: the active source, the sources' menus and
// thumbnails, and the album entries that become sources.
#include "editor/imagesourcescontroller.h"

#include "albumlink/albumiconview.h"
#include "albumlink/kvalbumsource.h"
#include "editing/editlayer.h"
#include "editor/albumstripcontroller.h"
#include "editor/busycursor.h"
#include "editor/editorsession.h"
#include "editor/idmenu.h"
#include "editor/imagesourcepanel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QListWidget>

namespace {

// Drag sources are the views themselves or their viewports.
bool isViewOrViewport(const QListWidget* view, const QWidget* widget)
{
    return view && widget && (widget == view || widget == view->viewport());
}

} // namespace

KvImageSourcesController::KvImageSourcesController(KvEditorSession& session,
                                                   KvAlbumStripController& album)
    : m_session(session), m_album(album)
{
    connect(&album, &KvAlbumStripController::entriesChanged, this, [this] {
        rebuildImageMenu(0);
        rebuildImageMenu(1);
    });
}

KvImageSourcePanel*
KvImageSourcesController::buildPanel(QWidget* parent,
                                     const std::function<QWidget*(QWidget*)>& buildBlend)
{
    m_panel = new KvImageSourcePanel(parent, buildBlend);
    connect(m_panel, &KvImageSourcePanel::activeClicked, this,
            &KvImageSourcesController::activeClicked);
    connect(m_panel, &KvImageSourcePanel::menuAboutToShow, this,
            &KvImageSourcesController::rebuildImageMenu);
    connect(m_panel, &KvImageSourcePanel::entryChosen, this,
            &KvImageSourcesController::chooseAlbumEntry);
    connect(m_panel, &KvImageSourcePanel::iconDropped, this,
            &KvImageSourcesController::iconDropped);
    connect(m_panel, &KvImageSourcePanel::swapClicked, this, &KvImageSourcesController::swapLayers);
    return m_panel;
}

void KvImageSourcesController::showThumbnail(int side, const QImage& image)
{
    if (m_panel)
        m_panel->showThumbnail(side, image);
}

void KvImageSourcesController::loadImageIntoLayer(const QImage* image, KvEditLayer* layer)
{
    if (!image || !layer)
        return;
    const KvBusyCursor busy;
    {
        const KvUpdateSuppressor suppress(m_session.state);
        layer->setImage(*image);
    }
    showThumbnail(layer == m_session.state.primaryLayer.get() ? 0 : 1, *image);
    m_session.refreshActiveLayer();
}

void KvImageSourcesController::loadImageIntoActiveLayer(const QImage& image)
{
    const KvBusyCursor busy;
    {
        const KvUpdateSuppressor suppress(m_session.state);
        m_session.activeEditLayer()->setImage(image);
        m_session.showActiveSettings();
    }
    showThumbnail(m_session.state.activeLayer == SecondaryLayer ? 1 : 0, image);
    m_session.showActiveLevels();
    m_session.refreshActiveLayer();
}

bool KvImageSourcesController::loadAlbumEntryIntoLayer(int id, int layerIndex)
{
    KvAlbumSource* album = m_album.findAlbum();
    QImage image;
    if (!album || !album->readEntryImage(id, image))
        return false;
    KvEditLayer* layer = m_session.layer(layerIndex);
    const bool intoActive = (layerIndex == SecondaryLayer)
        == (m_session.state.activeLayer == SecondaryLayer);
    if (intoActive)
        loadImageIntoActiveLayer(image);
    else
        loadImageIntoLayer(&image, layer);
    // "Copy as kvedit Command" names the entry by its file.
    layer->setSourceFile(album->entryFile(id));
    return true;
}

void KvImageSourcesController::chooseAlbumEntry(int layerIndex, int id)
{
    if (!m_panel)
        return;
    const int side = layerIndex == 1 ? 1 : 0;
    const QString previous = m_panel->choiceText(side);
    m_panel->showChoiceText(side, m_panel->menu(side)->text(id));
    // An entry that cannot be read changes nothing, its name on the button included.
    if (!loadAlbumEntryIntoLayer(id, layerIndex))
        m_panel->showChoiceText(side, previous);
}

void KvImageSourcesController::rebuildImageMenu(int side)
{
    KvIdMenu* menu = m_panel ? m_panel->menu(side) : nullptr;
    if (!menu)
        return;
    menu->clear();
    m_album.fillAlbumMenu(menu, 0);
}

int KvImageSourcesController::droppedAlbumIndex(QWidget* dropSource) const
{
    QListWidget* view = nullptr;
    if (isViewOrViewport(m_album.stripView(), dropSource)) {
        view = m_album.stripView();
    } else {
        KvAlbumSource* album = m_album.findAlbum();
        QListWidget* paneView = album ? album->thumbnailView() : nullptr;
        if (!isViewOrViewport(paneView, dropSource))
            return -1;
        view = paneView;
    }
    QListWidgetItem* current = view->currentItem();
    return current ? view->row(current) : -1;
}

void KvImageSourcesController::iconDropped(int side, QWidget* dropSource)
{
    const int index = droppedAlbumIndex(dropSource);
    if (index >= 0)
        chooseAlbumEntry(side, index);
}

void KvImageSourcesController::albumEntryActivated(QListWidgetItem* item)
{
    if (!item || !item->listWidget())
        return;
    chooseAlbumEntry(m_session.state.activeLayer == SecondaryLayer ? 1 : 0,
                     item->listWidget()->row(item));
}

void KvImageSourcesController::selectedToLayer(int layerIndex)
{
    QListWidget* view = m_album.stripView();
    QListWidgetItem* current = view ? view->currentItem() : nullptr;
    if (!current)
        return;
    chooseAlbumEntry(layerIndex == 1 ? 1 : 0, view->row(current));
}

void KvImageSourcesController::setActiveLayer(int id)
{
    {
        const KvUpdateSuppressor suppress(m_session.state);
        m_session.state.activeLayer = id;
        m_session.showActiveSettings();
    }
    m_session.refreshEditor();
}

void KvImageSourcesController::activeClicked()
{
    if (!m_panel)
        return;
    const int id = m_panel->group()->checkedId();
    if (id == m_session.state.activeLayer)
        return;
    setActiveLayer(id);
}

void KvImageSourcesController::selectSource(int id)
{
    if (m_panel)
        m_panel->showActive(id);
    setActiveLayer(id);
    if (m_panel)
        m_panel->sourceBox()->update();
}

void KvImageSourcesController::swapLayers()
{
    KvEditorState& state = m_session.state;
    state.swapLayers();
    showThumbnail(0, *state.primaryLayer->sourceImage());
    showThumbnail(1, *state.secondaryLayer->sourceImage());
    if (m_panel) {
        const QString text0 = m_panel->choiceText(0);
        m_panel->showChoiceText(0, m_panel->choiceText(1));
        m_panel->showChoiceText(1, text0);
    }
    m_session.showActiveSettings();
    m_session.refreshActiveLayer();
    m_session.noteLayersSwapped();
}
