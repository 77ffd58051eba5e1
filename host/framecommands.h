// KvFrameCommands: what a user does with the image in the frame buffer:
// "Save Frame Buffer As..." and "Copy Frame Buffer", in the frame buffer's
// context menu and the File menu. The shown 8-bit image is what is saved
// and copied (a float render's display bytes, as the view settings draw
// them); a float render saved under an .exr name keeps its float pixels.
#pragma once

#include <QObject>
#include <QString>

class KvFrameBuffer;
class KvMainWindow;
class QAction;
class QPoint;

class KvFrameCommands : public QObject
{
    Q_OBJECT
public:
    KvFrameCommands(KvFrameBuffer* frameBuffer, KvMainWindow* window);

    // Adds the commands to the main window's "&File" menu.
    void addToMenu();
    QAction* saveAction() const { return m_save; }
    QAction* copyAction() const { return m_copy; }
    // "Open in Render Editor": enabled while an image shows and a plug-in
    // that edits images is loaded.
    QAction* editAction() const { return m_edit; }

    // Saves what the frame buffer shows to `path`; false with the reason in
    // `error`.
    bool saveTo(const QString& path, QString* error = nullptr) const;

public slots:
    void saveAs();
    void copy();
    void openInEditor();

private:
    void showContextMenu(const QPoint& pos);
    void updateActions();
    void report(const QString& message) const;

    KvFrameBuffer* m_frame = nullptr;
    KvMainWindow* m_window = nullptr;
    QAction* m_save = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_edit = nullptr;
};
