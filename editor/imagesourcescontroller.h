// KvImageSourcesController: the Image Source box: which layer is active, the
// sources' menus and thumbnails, the swap, every way an album entry or an
// image becomes a layer's image, and the active layer's source mapping.
#pragma once

#include <QObject>
#include <QtGlobal>

#include <functional>

class KvAlbumStripController;
class KvEditLayer;
class KvEditorSession;
class KvFloatImage;
class KvImageSourcePanel;
class QImage;
class QListWidgetItem;
class QWidget;

class KvImageSourcesController : public QObject
{
    Q_OBJECT
public:
    KvImageSourcesController(KvEditorSession& session, KvAlbumStripController& album);

    // buildBlend makes the Blend panel inside the box it is given.
    KvImageSourcePanel* buildPanel(QWidget* parent,
                                   const std::function<QWidget*(QWidget*)>& buildBlend);

    // Layer index 1 is the Secondary, any other the Primary.
    void chooseAlbumEntry(int layerIndex, int id);
    void rebuildImageMenu(int side);
    // An album thumbnail dropped on the source's thumbnail.
    void iconDropped(int side, QWidget* dropSource);
    // The strip's double-click goes to the active layer.
    void albumEntryActivated(QListWidgetItem* item);
    void selectedToLayer(int layerIndex);
    // The radio buttons' click: the checked one becomes the active layer.
    void activeClicked();
    void selectSource(int id);
    void swapLayers();

    void loadImageIntoLayer(const QImage* image, KvEditLayer* layer);
    void loadImageIntoActiveLayer(const QImage& image);
    // A float file (EXR, HDR) read into the layer as float, its default
    // layer mapped by default; false (nothing changed) when it cannot be.
    bool loadFloatFileIntoLayer(const QString& file, int layerIndex);
    // The thumbnail of source side (0 Primary, 1 Secondary) shows image.
    void showThumbnail(int side, const QImage& image);

    KvImageSourcePanel* panel() const { return m_panel; }

    // The mapping's controls show the active layer's.
    void showMapping();
    // A control of the mapping changed: the active layer is mapped anew.
    void setMappingNumber(int index, float value);
    void setMappingText(const char* key, const QString& text);

private:
    // Reads album entry `id` into the layer; false when it cannot be read.
    bool loadAlbumEntryIntoLayer(int id, int layerIndex);
    // The layer's image was set: its thumbnail and, for the active one,
    // every control.
    void showLoadedLayer(int layerIndex);
    void mappingChanged();
    // After a refresh: the thumbnails and the mapping's controls follow
    // the layers' sources where another path (a look, a reset) changed them.
    void followSources();
    void setActiveLayer(int id);
    // Position of the current item of the album view a drag came from, or -1.
    int droppedAlbumIndex(QWidget* dropSource) const;

    KvEditorSession& m_session;
    KvAlbumStripController& m_album;
    KvImageSourcePanel* m_panel = nullptr;
    // The source each thumbnail shows.
    struct Shown
    {
        const KvEditLayer* layer = nullptr;
        quint64 revision = 0;
    };
    Shown m_shown[2];
};
