// KvLookMenu: the "Look" menu button of the Render Editor's command bar.
// "Save Look…" writes the editor's settings as a look, "Load Look…" puts a
// look into both layers and the blend, and "Copy as kvedit Command" puts on
// the clipboard the kvedit command line that gives the editor's result from
// the two images' files. It reaches the editor only through its hooks.
#pragma once

#include "editing/lookpreset.h"

#include <QObject>
#include <QString>

#include <functional>

class QPushButton;
class QWidget;

class KvLookMenu : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        std::function<KvLook()> currentLook;
        // Writes every setting at once and refreshes the editor once.
        std::function<void(const KvLook&)> applyLook;
        // The file of layer 0 (Primary) or 1 (Secondary); empty when the
        // layer's image came from no file or there is none.
        std::function<QString(int layer)> layerFile;
        std::function<bool(int layer)> layerHasImage;
    };

    // The button is made in `bar`, the dialogs are `editor`'s.
    KvLookMenu(QWidget* editor, QWidget* bar, Hooks hooks);

    QPushButton* button() const { return m_button; }

    // The command line of the current look, or empty with a message in error.
    QString kveditCommand(QString& error) const;

public slots:
    void saveLook();
    void loadLook();
    void copyKveditCommand();

private:
    // Tells the user; nothing in the editor changes.
    void showError(const QString& title, const QString& text) const;
    QString lookFolder() const;

    QWidget* m_editor;
    QPushButton* m_button = nullptr;
    Hooks m_hooks;
    QString m_lastFile; // the last look saved or loaded, where the dialogs start
};
