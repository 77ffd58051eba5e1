// KvImageSourcesController: the active source, the sources' menus and
// thumbnails, and the album entries that become sources.
#include "editor/imagesourcescontroller.h"

#include "albumlink/albumiconview.h"
#include "albumlink/kvalbumsource.h"
#include "editing/adjustments.h"
#include "editing/editlayer.h"
#include "editing/floatsource.h"
#include "editor/albumstripcontroller.h"
#include "editor/busycursor.h"
#include "editor/editorsession.h"
#include "editor/idmenu.h"
#include "editor/imagesourcepanel.h"
#include "editor/sourcemappingpanel.h"
#include "floatimage/floatimagereader.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayview.h"
#include "kvcore/kvimagemgr.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QListWidget>

#include <cstring>

namespace {

// Brings album entries, float files and plain images into the two edit layers and keeps the
// panel's thumbnails, names and mapping controls in step. Menu picks, drops and double-clicks all
// meet in chooseAlbumEntry, which tries the entry as a float file first and as an ordinary image
// second. A load changes the layer while a KvUpdateSuppressor is held, then shows the thumbnail
// and refreshes once it is released. m_shown records the layer and source revision behind each
// thumbnail, so followSources can skip what is already current. The panel exists only after
// buildPanel, so code that uses it checks m_panel first.
const KvField& sourceField(const char* key)
{
    const KvAdjustment& mapping = *adjustmentById("source");
    for (const KvField& f : mapping.fields) {
        if (std::strcmp(f.key, key) == 0)
            return f;
    }
    // An unknown key ends up at the first field, so the keys passed in this file have to match the
    // "source" adjustment's table exactly.
    return *mapping.fields.begin();
}

// The host's limit for an image read into the editor.
QSize readLimit()
{
    // Without an application object or image manager, the reader's default side length limits both
    // width and height.
    KvImageMgr* mgr = kvApp ? kvApp->getImageMgr() : nullptr;
    return mgr ? mgr->maxImageSize()
               : QSize(KvFloatImageReader::defaultMaxSide, KvFloatImageReader::defaultMaxSide);
}

// The layers of the float file the layer was read from, "" the default.
QStringList fileLayers(const KvEditLayer& layer)
{
    QStringList names;
    KvFloatImageReader reader(layer.sourceFile());
    KvFloatFileInfo info;
    // The tests run left to right, so the file is not read for a layer that has no float image or
    // no file name.
    if (!layer.floatImage() || layer.sourceFile().isEmpty() || !reader.readInfo(info))
        return names;
    for (int i = 0; i < info.layers.size(); ++i) {
        // The default layer is listed as an empty string in its own position. With readable layers
        // A and B and defaultLayer 1, the list is "A", "". Unreadable layers are left out, so a
        // list position need not equal the index in the file.
        if (info.layers[i].readable)
            names << (i == info.defaultLayer ? QString() : info.layers[i].name);
    }
    return names;
}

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
    connect(&session, &KvEditorSession::settingsReplaced, this,
            &KvImageSourcesController::showMapping);
    connect(&session, &KvEditorSession::resultStale, this,
            &KvImageSourcesController::followSources);
    // The menus are rebuilt here as well as on opening, because chooseAlbumEntry takes an entry's
    // name from the menu even when it was dropped or double-clicked and the menu was never opened.
    connect(&album, &KvAlbumStripController::entriesChanged, this, [this] {
        rebuildImageMenu(0);
        rebuildImageMenu(1);
    });
}

KvImageSourcePanel*
KvImageSourcesController::buildPanel(QWidget* parent,
                                     const std::function<QWidget*(QWidget*)>& buildBlend)
{
    // The parent widget owns the panel; the controller just keeps a pointer to it.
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
    KvSourceMappingPanel* mapping = m_panel->mapping();
    connect(mapping, &KvSourceMappingPanel::numberChanged, this,
            &KvImageSourcesController::setMappingNumber);
    connect(mapping, &KvSourceMappingPanel::viewChosen, this,
            [this](const QString& view) { setMappingText("view", view); });
    connect(mapping, &KvSourceMappingPanel::layerChosen, this,
            [this](const QString& layer) { setMappingText("layer", layer); });
    return m_panel;
}

// side indexes m_shown, so it has to be 0 or 1. Call this after the layer has its new image: the
// revision stored here is what makes followSources skip the side later.
void KvImageSourcesController::showThumbnail(int side, const QImage& image)
{
    if (m_panel)
        m_panel->showThumbnail(side, image);
    // Every caller shows the layer's own source.
    const KvEditLayer* layer = m_session.layer(side);
    m_shown[side] = {layer, layer->sourceRevision()};
}

void KvImageSourcesController::followSources()
{
    bool activeChanged = false;
    for (int side : {0, 1}) {
        const KvEditLayer* layer = m_session.layer(side);
        // Both parts are compared: the revision reveals a new image in the same layer, the pointer
        // a different layer whose revision happens to be equal. m_shown starts with null layers,
        // so the first pass handles both sides.
        if (m_shown[side].layer == layer && m_shown[side].revision == layer->sourceRevision())
            continue;
        // An empty layer keeps the thumbnail's name, as it had before.
        if (!layer->sourceImage()->isNull())
            showThumbnail(side, *layer->sourceImage());
        else
            m_shown[side] = {layer, layer->sourceRevision()};
        activeChanged = activeChanged || layer == m_session.activeEditLayer();
    }
    // Done once after the loop, when both sides have been recorded, and just when the active
    // layer's source is among those that changed.
    if (activeChanged)
        showMapping();
}

// Fills the given layer without touching the settings or Levels controls, so it suits the layer
// that is not active. A null image or layer is ignored.
void KvImageSourcesController::loadImageIntoLayer(const QImage* image, KvEditLayer* layer)
{
    if (!image || !layer)
        return;
    const KvBusyCursor busy;
    {
        // The inner block releases the suppressor before the refresh below; widening it would
        // leave the refresh running under suppression.
        const KvUpdateSuppressor suppress(m_session.state);
        layer->setImage(*image);
    }
    // Any layer other than the primary one counts as the Secondary.
    showThumbnail(layer == m_session.state.primaryLayer.get() ? 0 : 1, *image);
    m_session.refreshActiveLayer();
}

// Beyond what loadImageIntoLayer does, this also shows the settings and levels again, since the
// controls belong to the active layer.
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

bool KvImageSourcesController::loadFloatFileIntoLayer(const QString& file, int layerIndex)
{
    if (!KvFloatImageReader::isFloatImageFile(file))
        return false;
    const KvBusyCursor busy;
    KvFloatImage image;
    // The file is read into a local image first, so a failed read returns before the layer is
    // touched.
    if (!kvReadFloatSource(file, QString(), readLimit(), image, nullptr))
        return false;
    KvEditLayer* layer = m_session.layer(layerIndex);
    {
        const KvUpdateSuppressor suppress(m_session.state);
        if (kvApp && kvApp->getDisplayView())
            layer->setOcioConfig(kvApp->getDisplayView()->ocioConfigPath());
        layer->setFloatReadLimit(readLimit());
        // The image is moved into the layer and must not be used after this line.
        if (!layer->setFloatImage(std::move(image)))
            return false;
        // fileLayers opens this path to list the file's layers, so it is set before
        // showLoadedLayer brings the controls up to date.
        layer->setSourceFile(file);
    }
    showLoadedLayer(layerIndex);
    return true;
}

void KvImageSourcesController::showLoadedLayer(int layerIndex)
{
    // Two yes/no answers are compared, so an index other than SecondaryLayer counts as the
    // Primary. With the Primary loaded and the Primary active, false == false gives true.
    const bool active = (layerIndex == SecondaryLayer)
        == (m_session.state.activeLayer == SecondaryLayer);
    if (active) {
        const KvUpdateSuppressor suppress(m_session.state);
        m_session.showActiveSettings();
    }
    showThumbnail(layerIndex == SecondaryLayer ? 1 : 0,
                  *m_session.layer(layerIndex)->sourceImage());
    if (active)
        m_session.showActiveLevels();
    // Runs for the inactive layer too, as the Secondary image can be blended into the result.
    m_session.refreshActiveLayer();
}

// Tries the float route first and falls back to an ordinary image when that fails. If neither can
// be read, it returns false before an image is set.
bool KvImageSourcesController::loadAlbumEntryIntoLayer(int id, int layerIndex)
{
    KvAlbumSource* album = m_album.findAlbum();
    // A render keeps its float pixels, so its mapping can be changed.
    if (album && loadFloatFileIntoLayer(album->entryFile(id), layerIndex))
        return true;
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
    // The old name is saved before the new one goes up. If the button says "a" and entry "b" fails
    // to load, it ends up saying "a" again.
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
    // Clearing first keeps a repeated rebuild from listing the entries twice.
    menu->clear();
    m_album.fillAlbumMenu(menu, 0);
}

// The drop itself carries no entry number: the dragged thumbnail is taken to be the current item
// of the view it came from. The strip is tested first, then the album's own view; another source,
// or a view without a current item, gives -1.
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
    // The row is used directly as the album entry's id and the menu item's id, so the views have
    // to list entries in the album's order.
    if (index >= 0)
        chooseAlbumEntry(side, index);
}

void KvImageSourcesController::albumEntryActivated(QListWidgetItem* item)
{
    // An item that was removed from its list has no list widget and thus no row.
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
        // The layer has to be switched before showActiveSettings, which shows whichever layer is
        // active at that moment.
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
    // Clicking the radio button that is already checked still sends idClicked; this avoids a
    // needless refresh.
    if (id == m_session.state.activeLayer)
        return;
    setActiveLayer(id);
}

// showActive reports no click, so the layer is switched here explicitly. Unlike activeClicked,
// this refreshes even when id is already active.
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
    // The state is swapped first, so the thumbnails below are read from the layers in their new
    // places. Showing them also updates m_shown, which lets followSources skip both sides.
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

void KvImageSourcesController::showMapping()
{
    if (!m_panel)
        return;
    const KvEditLayer* layer = m_session.activeEditLayer();
    KvSourceMappingPanel* mapping = m_panel->mapping();
    // The layer list is read from the file again on each call, and is empty for a layer without a
    // float image.
    mapping->showMapping(layer->settings(), fileLayers(*layer), layer->floatImage() != nullptr);
    mapping->showProblem(layer->sourceError());
}

void KvImageSourcesController::setMappingNumber(int index, float value)
{
    // Index 0 is the exposure and any other index the gamma.
    m_session.activeEditLayer()->setNumber(sourceField(index == 0 ? "exposure" : "gamma"), 0,
                                           value);
    mappingChanged();
}

void KvImageSourcesController::setMappingText(const char* key, const QString& text)
{
    m_session.activeEditLayer()->setText(sourceField(key), text);
    mappingChanged();
}

// Expects the new value to be in the layer already. The refresh comes first, because showMapping
// also displays the layer's sourceError, which should belong to the new mapping.
void KvImageSourcesController::mappingChanged()
{
    const KvBusyCursor busy;
    m_session.refreshActiveLayer();
    // The refresh brought the thumbnail along; the histogram is the Levels
    // page's, and the controls go back when the mapping could not be shown.
    m_session.showActiveLevels();
    showMapping();
}
