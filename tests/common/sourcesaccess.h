// KvSourcesAccess: tests' way to the image sources, the album strip and the
// loading of images into a Render Editor's layers.
#pragma once

#include "albumlink/albumiconview.h"
#include "editor/albumstripcontroller.h"
#include "editor/albumstrippanel.h"
#include "editor/editorsession.h"
#include "editor/idmenu.h"
#include "editor/imagelabel.h"
#include "editor/imagesourcepanel.h"
#include "editor/imagesourcescontroller.h"

#include <QButtonGroup>
#include <QImage>

// Forwards test calls to the sources controller, the album strip controller and the session it is
// built on, and keeps no state of its own. Images go into layers through the sources controller,
// with the session used just to turn an index into a layer. It holds references, so all three
// objects must outlive it.
class KvSourcesAccess
{
public:
    KvSourcesAccess(KvImageSourcesController& sources, KvAlbumStripController& albumStrip,
                    KvEditorSession& editorSession)
        : s(sources), album(albumStrip), session(editorSession)
    {
    }

    // Layer index 1 is the Secondary, any other the Primary.
    void loadLayer(int index, const QImage& image)
    {
        s.loadImageIntoLayer(&image, session.layer(index));
    }
    void loadImageIntoLayer(const QImage* image, KvEditLayer* layer)
    {
        s.loadImageIntoLayer(image, layer);
    }
    void loadImageIntoActiveLayer(const QImage& image) { s.loadImageIntoActiveLayer(image); }

    QButtonGroup* imageSourceGroup() { return s.panel()->group(); }
    // An index other than 1 becomes slot 0, so thumbnail(5) gives the same label as thumbnail(0)
    // and the panel is asked for nothing but 0 or 1. imageMenu() folds its index the same way.
    KvImageLabel* thumbnail(int index) { return s.panel()->thumbnail(index == 1 ? 1 : 0); }
    KvIdMenu* imageMenu(int index) { return s.panel()->menu(index == 1 ? 1 : 0); }
    KvIdMenu* imageMenu0() { return imageMenu(0); }
    KvIdMenu* imageMenu1() { return imageMenu(1); }

    // Album strip.
    KvAlbumIconView* albumView() { return album.stripView(); }
    QGroupBox* albumStrip() { return album.strip(); }
    QMenu* buildAlbumContextMenu(QListWidgetItem* item) { return album.buildContextMenu(item); }
    QImage* getAlbumImage(int index) { return album.readImage(index); }
    KvAlbumSource* findAlbum() { return album.findAlbum(); }

private:
    KvImageSourcesController& s;
    KvAlbumStripController& album;
    KvEditorSession& session;
};
