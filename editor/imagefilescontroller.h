// KvImageFilesController: the editor's file and clipboard commands: images
// into the album or a layer, and the result or an album entry out of the
// editor.
#pragma once

#include <QObject>
#include <QStringList>

class KvAlbumStripController;
class KvEditorSession;
class KvImageSourcesController;
class KvViewsController;
class QWidget;

class KvImageFilesController : public QObject
{
    Q_OBJECT
public:
    // `editor` is the file dialogs' and messages' owner.
    KvImageFilesController(KvEditorSession& session, KvAlbumStripController& album,
                           KvImageSourcesController& sources, KvViewsController& views,
                           QWidget* editor);

    // Open: the chosen file goes into the album, which says why it refuses one.
    void openFile();
    void saveAs();
    void saveToAlbum();
    void copyToClipboard();
    void pasteFromClipboard();
    // Image files dropped on a layer's thumbnail go into the album, as Open
    // takes them; the first one the album takes becomes that layer's image.
    // What is refused is named in the host's status bar.
    void loadDroppedFiles(int layerIndex, const QStringList& paths, const QStringList& notLocal);

private:
    KvEditorSession& m_session;
    KvAlbumStripController& m_album;
    KvImageSourcesController& m_sources;
    KvViewsController& m_views;
    QWidget* m_editor;
};
