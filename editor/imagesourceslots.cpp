// The image-source slots: the active source, the sources' menus and
// thumbnails, and every way an album entry becomes a source.
#include "editor/edittexturedlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "albumlink/albumiconview.h"
#include "albumlink/kvalbumsource.h"
#include "editing/editlayer.h"
#include "editor/elidedmenubutton.h"
#include "editor/idmenu.h"
#include "editor/imagelabel.h"
#include "editor/imagesourcepanel.h"
#include "imaging/pixel.h"

namespace {

// Drag sources are the views themselves or their viewports.
bool isViewOrViewport(const QListWidget* view, const QWidget* widget)
{
    return view && widget && (widget == view || widget == view->viewport());
}

} // namespace

// buildBlendPanel() runs inside the panel's constructor, so at that moment sourcePanel is not yet
// assigned and none of the connections below exist.
QWidget* KvEditTextureDlg::buildImageSourcePanel(QWidget* parent)
{
    sourcePanel = new KvImageSourcePanel(parent,
                                         [this](QWidget* box) { return buildBlendPanel(box); });
    connect(sourcePanel, &KvImageSourcePanel::activeClicked, this,
            &KvEditTextureDlg::slotActiveImageChanged);
    connect(sourcePanel, &KvImageSourcePanel::menuAboutToShow, this,
            [this](int side) { side == 1 ? imageMenu1Build() : imageMenu0Build(); });
    connect(sourcePanel, &KvImageSourcePanel::entryChosen, this, [this](int side, int id) {
        side == 1 ? imageMenu1Changed(id) : imageMenu0Changed(id);
    });
    connect(sourcePanel, &KvImageSourcePanel::iconDropped, this, [this](int side, QWidget* source) {
        side == 1 ? blend1IconDropped(source) : blend0IconDropped(source);
    });
    connect(sourcePanel, &KvImageSourcePanel::filesDropped, this,
            &KvEditTextureDlg::loadDroppedFiles);
    connect(sourcePanel, &KvImageSourcePanel::swapClicked, this,
            &KvEditTextureDlg::blendChannelsSwap);
    return sourcePanel;
}

void KvEditTextureDlg::showThumbnail(int side, const QImage& image)
{
    if (sourcePanel)
        sourcePanel->showThumbnail(side, image);
}

// Numbers the items by their row in the strip, counted from firstId. With firstId 0, as
// rebuildImageMenu() passes, the third row gets id 2, and that id is later handed to the album as
// the entry's index.
void KvEditTextureDlg::fillAlbumMenu(KvIdMenu* menu, int firstId)
{
    if (!menu || !stripView())
        return;
    const QListWidget* view = stripView();
    for (int row = 0; row < view->count(); ++row)
        menu->insertItem(view->item(row)->text(), firstId + row);
}

// Reads the entry before touching a layer, so a missing album or an unreadable entry returns false
// with both layers as they were.
bool KvEditTextureDlg::loadAlbumEntryIntoLayer(int id, int layerIndex)
{
    KvAlbumSource* album = findAlbum();
    QImage image;
    if (!album || !album->readEntryImage(id, image))
        return false;
    KvEditLayer* layer = layerIndex == 1 ? state.secondaryLayer.get() : state.primaryLayer.get();
    // Compares two yes/no answers, so index and active layer match when both are the Secondary or
    // neither is. Loading index 0 while the Secondary is active gives false == true, and the image
    // goes straight into the Primary layer without becoming the active one's.
    const bool intoActive = (layerIndex == SecondaryLayer) == (state.activeLayer == SecondaryLayer);
    if (intoActive)
        loadImageIntoActiveLayer(image);
    else
        loadImageIntoLayer(&image, layer);
    // "Copy as kvedit Command" names the entry by its file.
    layer->setSourceFile(album->entryFile(id));
    return true;
}

// The menu's choices, album drops, double-clicks and the album's selection all end up here. The
// button takes the new name before the load is tried, which is why the old name is saved first.
void KvEditTextureDlg::chooseAlbumEntry(int layerIndex, int id)
{
    if (!sourcePanel)
        return;
    const int side = layerIndex == 1 ? 1 : 0;
    const QString previous = sourcePanel->choiceText(side);
    sourcePanel->showChoiceText(side, sourcePanel->menu(side)->text(id));
    // An entry that cannot be read changes nothing, its name on the button included.
    if (!loadAlbumEntryIntoLayer(id, layerIndex))
        sourcePanel->showChoiceText(side, previous);
}

void KvEditTextureDlg::imageMenu0Changed(int id)
{
    chooseAlbumEntry(0, id);
}

void KvEditTextureDlg::imageMenu1Changed(int id)
{
    chooseAlbumEntry(1, id);
}

// Runs each time a source's menu is about to open, so the items follow the strip's present
// contents. Without the clear() every opening would append the whole list again under the same
// ids.
void KvEditTextureDlg::rebuildImageMenu(KvIdMenu* menu)
{
    if (!menu)
        return;
    menu->clear();
    fillAlbumMenu(menu, 0);
}

void KvEditTextureDlg::imageMenu0Build()
{
    rebuildImageMenu(sourcePanel ? sourcePanel->menu(0) : nullptr);
}

void KvEditTextureDlg::imageMenu1Build()
{
    rebuildImageMenu(sourcePanel ? sourcePanel->menu(1) : nullptr);
}

// A drop reports just the widget it came from, so the entry is taken from that view's current
// item. The strip is tried first, then the album's own thumbnail view; any other source, or a view
// without a current item, gives -1, and the callers then leave the source unchanged.
int KvEditTextureDlg::droppedAlbumIndex(QWidget* dropSource)
{
    QListWidget* view = nullptr;
    if (isViewOrViewport(stripView(), dropSource)) {
        view = stripView();
    } else {
        KvAlbumSource* album = findAlbum();
        QListWidget* paneView = album ? album->thumbnailView() : nullptr;
        if (!isViewOrViewport(paneView, dropSource))
            return -1;
        view = paneView;
    }
    QListWidgetItem* current = view->currentItem();
    return current ? view->row(current) : -1;
}

void KvEditTextureDlg::blend0IconDropped(QWidget* dropSource)
{
    const int index = droppedAlbumIndex(dropSource);
    if (index >= 0)
        imageMenu0Changed(index);
}

void KvEditTextureDlg::blend1IconDropped(QWidget* dropSource)
{
    const int index = droppedAlbumIndex(dropSource);
    if (index >= 0)
        imageMenu1Changed(index);
}

void KvEditTextureDlg::rendAlbumDoubleClicked(QListWidgetItem* imageItem)
{
    if (!imageItem || !imageItem->listWidget())
        return;
    // The row comes from the list the item belongs to, so this does not depend on which view was
    // double-clicked.
    const int index = imageItem->listWidget()->row(imageItem);
    if (state.activeLayer == SecondaryLayer)
        imageMenu1Changed(index);
    else
        imageMenu0Changed(index);
}

void KvEditTextureDlg::rendAlbumSelectedToLayer(int layerId)
{
    QListWidget* view = stripView();
    QListWidgetItem* current = view ? view->currentItem() : nullptr;
    if (!current)
        return;
    const int index = view->row(current);
    if (layerId == 1)
        imageMenu1Changed(index);
    else
        imageMenu0Changed(index);
}

// The index changes first, so that the controls are synced to the newly active layer. The inner
// braces end the suppressor's life before refreshEditor(), which must run without it.
void KvEditTextureDlg::setActiveLayer(int id)
{
    {
        const KvUpdateSuppressor suppress(state);
        state.activeLayer = id;
        syncAdjustControls(activeEditLayer());
    }
    refreshEditor();
}

void KvEditTextureDlg::slotActiveImageChanged(int)
{
    if (!sourcePanel)
        return;
    const int id = sourcePanel->group()->checkedId();
    // Clicking the radio button that is already checked reports a click too; returning here avoids
    // a needless sync and refresh.
    if (id == state.activeLayer)
        return;
    setActiveLayer(id);
}

// For changes made from code: showActive() reports no click, so the layer has to be switched
// explicitly. Unlike slotActiveImageChanged(), this refreshes even when id is already active.
void KvEditTextureDlg::selectSource(int id)
{
    if (sourcePanel)
        sourcePanel->showActive(id);
    setActiveLayer(id);
    if (sourcePanel)
        sourcePanel->sourceBox()->update();
}

void KvEditTextureDlg::blend0Changed()
{
    selectSource(0);
}

void KvEditTextureDlg::blend1Changed()
{
    selectSource(1);
}

// Swaps the layers first, so the thumbnails below are read from their new places. Both layers must
// have a source image, as the pointers are dereferenced unchecked.
void KvEditTextureDlg::blendChannelsSwap()
{
    state.swapLayers();
    showThumbnail(0, *state.primaryLayer->sourceImage());
    showThumbnail(1, *state.secondaryLayer->sourceImage());
    if (sourcePanel) {
        // The names live on the buttons and not in the layers, so they are exchanged by hand. The
        // first write overwrites the Primary's name, hence the copy.
        const QString text0 = sourcePanel->choiceText(0);
        sourcePanel->showChoiceText(0, sourcePanel->choiceText(1));
        sourcePanel->showChoiceText(1, text0);
    }
    // The active side may now hold the other layer, whose own settings the controls have to show
    // before the refresh.
    syncAdjustControls(activeEditLayer());
    refreshActiveLayer();
    compareSourceSwap();
}
