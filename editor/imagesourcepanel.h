// KvImageSourcePanel: the Image Source box: the Primary and Secondary radio
// buttons, thumbnails and image menus, the swap button, between the two
// sources the Blend panel, and under them the active layer's source mapping.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class KvIdMenu;
class KvImageLabel;
class KvSourceMappingPanel;
class QButtonGroup;
class QGroupBox;
class QImage;

class KvImageSourcePanel : public QWidget
{
    Q_OBJECT
public:
    // buildBlend makes the Blend panel inside the box it is given; it runs
    // once the Primary's controls exist, so the tab order runs through it.
    KvImageSourcePanel(QWidget* parent, const std::function<QWidget*(QWidget*)>& buildBlend);

    // The source's thumbnail shows image, scaled down, opaque.
    void showThumbnail(int side, const QImage& image);
    // Checks the active source's radio button without reporting a click.
    void showActive(int side);
    // The text on the source's menu button, "(No Image)" at first.
    QString choiceText(int side) const;
    void showChoiceText(int side, const QString& text);

    QGroupBox* sourceBox() const { return m_box; }
    KvSourceMappingPanel* mapping() const { return m_mapping; }
    QButtonGroup* group() const { return m_group; }
    KvIdMenu* menu(int side) const { return side == 1 ? m_menu1 : m_menu0; }
    KvImageLabel* thumbnail(int side) const { return side == 1 ? m_thumbnail1 : m_thumbnail0; }

signals:
    void activeClicked(int side);
    // A source's menu is about to open: its items are the editor's to fill.
    void menuAboutToShow(int side);
    void entryChosen(int side, int id);
    // An album thumbnail was dropped on the source's thumbnail.
    void iconDropped(int side, QWidget* dropSource);
    // Files from outside were dropped on the source's thumbnail: local
    // files' paths in drop order, and links that name no local file.
    void filesDropped(int side, const QStringList& paths, const QStringList& notLocal);
    void swapClicked();

private:
    QGroupBox* m_box = nullptr;
    QButtonGroup* m_group = nullptr;
    KvIdMenu* m_menu0 = nullptr;
    KvIdMenu* m_menu1 = nullptr;
    KvImageLabel* m_thumbnail0 = nullptr;
    KvImageLabel* m_thumbnail1 = nullptr;
    KvSourceMappingPanel* m_mapping = nullptr;
};
