// KvImageSaveOptionsDialog: how the host's saves encode their files (JPEG
// and WebP quality, PNG and TIFF compression), as the image manager keeps
// it. Reached from "Image Save Options..." in the File menu.
#pragma once

#include <QDialog>

class KvImageMgr;
class KvMainWindow;
class QComboBox;
class QSpinBox;

class KvImageSaveOptionsDialog : public QDialog
{
    Q_OBJECT
public:
    KvImageSaveOptionsDialog(KvImageMgr* mgr, QWidget* parent = nullptr);

    // Files the menu item that opens the dialog in the window's File menu.
    static void addToMenu(KvMainWindow* window, KvImageMgr* mgr);

    void accept() override;

private:
    KvImageMgr* m_mgr;
    QSpinBox* m_quality = nullptr;
    QSpinBox* m_pngCompression = nullptr;
    QComboBox* m_tiffCompression = nullptr;
};
