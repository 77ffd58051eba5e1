// The image-source panel: the Primary and Secondary thumbnails, menus and
// radio buttons, and every way an album entry becomes a source.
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
#include "imaging/pixel.h"

namespace {

const int kThumbnailBox = 95;
const int kThumbnailImage = 91;

const char* const kSourceGroupHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Image Source:</b><br>This area allows you to select the images you wish to work with. Two "
    "images can be active at any time, a Primary image, which is the main image you will be "
    "working with, and a Secondary image, which can be blended with the main image.");
const char* const kActiveSourceHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Active Image Source:</b><br>Use the radio buttons to select which of the two source images "
    "is the current Active image. Image Adjustments such as Color or Orientation will be applied "
    "to the current Active image.<br><br>Double-clicking a thumbnail in the Render Album thumbnail "
    "view will set it as the source image for the currently active selection.");
const char* const kThumbnailHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Image Source Thumbnail:</b><br>Displays a thumbnail of the image being used for this "
    "source.<br><br>Drag and Drop is available to drag a thumbnail from the Render Album and drop "
    "it on this thumbnail.");
const char* const kSourceMenuHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Image Source Menu:</b><br>Use the menu to select an image to use for this source.");
const char* const kSwapHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg", "<b>Swap:</b><br>Swaps the Primary and Secondary image sources.");

// Drag sources are the views themselves or their viewports.
bool isViewOrViewport(const QListWidget* view, const QWidget* widget)
{
    return view && widget && (widget == view || widget == view->viewport());
}

} // namespace

QWidget* KvEditTextureDlg::buildImageSourcePanel(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("KvImageSrcWidget"));
    panel->setFixedWidth(400);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);

    imageSourceBox = new QGroupBox(QStringLiteral("Image Source"), panel);
    imageSourceBox->setWhatsThis(tr(kSourceGroupHelp));
    column->addWidget(imageSourceBox);
    imageSourceGroup = new QButtonGroup(imageSourceBox);
    imageSourceGroup->setExclusive(true);
    connect(imageSourceGroup, &QButtonGroup::idClicked, this,
            &KvEditTextureDlg::slotActiveImageChanged);

    auto* grid = new QGridLayout(imageSourceBox);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(5);

    const QString activeHelp = tr(kActiveSourceHelp);
    auto makeSource = [&](int id, const QString& name, int gridColumn, KvImageLabel*& thumbnail,
                          KvIdMenu*& menu) {
        auto* radio = new QRadioButton(name, imageSourceBox);
        radio->setWhatsThis(activeHelp);
        imageSourceGroup->addButton(radio, id);
        grid->addWidget(radio, 0, gridColumn);

        thumbnail = new KvImageLabel(name, imageSourceBox, QString());
        thumbnail->setAcceptDrops(true);
        thumbnail->setFixedSize(kThumbnailBox, kThumbnailBox);
        thumbnail->setFrameStyle(QFrame::Box | QFrame::Plain);
        thumbnail->setAlignment(Qt::AlignCenter);
        thumbnail->setWhatsThis(tr(kThumbnailHelp));
        grid->addWidget(thumbnail, 1, gridColumn);

        auto* button = new KvElidedMenuButton(tr("(No Image)"), imageSourceBox);
        button->setAutoDefault(false);
        button->setFixedWidth(kThumbnailBox);
        button->setWhatsThis(tr(kSourceMenuHelp));
        menu = new KvIdMenu(button);
        button->setMenu(menu);
        grid->addWidget(button, 3, gridColumn);
    };

    makeSource(0, QStringLiteral("Primary"), 0, thumbnail0, imageMenu0);
    connect(thumbnail0, &KvImageLabel::iconDropped, this, &KvEditTextureDlg::blend0IconDropped);
    connect(imageMenu0, &QMenu::aboutToShow, this, &KvEditTextureDlg::imageMenu0Build);
    connect(imageMenu0, &KvIdMenu::activated, this, &KvEditTextureDlg::imageMenu0Changed);

    if (QWidget* blend = buildBlendPanel(imageSourceBox))
        grid->addWidget(blend, 0, 1, 3, 1);
    auto* swap = new QPushButton(QStringLiteral(" < swap > "), imageSourceBox);
    swap->setAutoDefault(false);
    swap->setWhatsThis(tr(kSwapHelp));
    connect(swap, &QPushButton::clicked, this, &KvEditTextureDlg::blendChannelsSwap);
    grid->addWidget(swap, 3, 1);

    makeSource(1, QStringLiteral("Secondary"), 2, thumbnail1, imageMenu1);
    connect(thumbnail1, &KvImageLabel::iconDropped, this, &KvEditTextureDlg::blend1IconDropped);
    connect(imageMenu1, &QMenu::aboutToShow, this, &KvEditTextureDlg::imageMenu1Build);
    connect(imageMenu1, &KvIdMenu::activated, this, &KvEditTextureDlg::imageMenu1Changed);

    imageSourceGroup->button(PrimaryLayer)->setChecked(true);
    return panel;
}

void KvEditTextureDlg::setThumbnail(QLabel* label, const QImage& image)
{
    if (!label)
        return;
    QImage thumb;
    if (!image.isNull()) {
        const QSize box(std::min(image.width(), kThumbnailImage),
                        std::min(image.height(), kThumbnailImage));
        thumb = withPlainWords(image.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation));
        if (thumb.hasAlphaChannel())
            thumb.reinterpretAsFormat(QImage::Format_RGB32);
    }
    label->setPixmap(QPixmap::fromImage(thumb));
}

void KvEditTextureDlg::fillAlbumMenu(KvIdMenu* menu, int firstId)
{
    if (!menu || !albumView)
        return;
    const QListWidget* view = albumView;
    for (int row = 0; row < view->count(); ++row)
        menu->insertItem(view->item(row)->text(), firstId + row);
}

bool KvEditTextureDlg::loadAlbumEntryIntoLayer(int id, int layerIndex)
{
    KvAlbumSource* album = findAlbum();
    QImage image;
    if (!album || !album->readEntryImage(id, image))
        return false;
    KvEditLayer* layer = layerIndex == 1 ? state.secondaryLayer.get() : state.primaryLayer.get();
    const bool intoActive = (layerIndex == SecondaryLayer) == (state.activeLayer == SecondaryLayer);
    if (intoActive)
        loadImageIntoActiveLayer(image);
    else
        loadImageIntoLayer(&image, layer);
    // "Copy as kvedit Command" names the entry by its file.
    layer->setSourceFile(album->entryFile(id));
    return true;
}

void KvEditTextureDlg::chooseAlbumEntry(int layerIndex, int id)
{
    KvIdMenu* menu = layerIndex == 1 ? imageMenu1 : imageMenu0;
    QAbstractButton* button = KvIdMenu::ownerButton(menu);
    const QString previous = button ? button->text() : QString();
    if (button)
        button->setText(menu->text(id));
    // An entry that cannot be read changes nothing, its name on the button included.
    if (!loadAlbumEntryIntoLayer(id, layerIndex) && button)
        button->setText(previous);
}

void KvEditTextureDlg::imageMenu0Changed(int id)
{
    chooseAlbumEntry(0, id);
}

void KvEditTextureDlg::imageMenu1Changed(int id)
{
    chooseAlbumEntry(1, id);
}

void KvEditTextureDlg::rebuildImageMenu(KvIdMenu* menu)
{
    if (!menu)
        return;
    menu->clear();
    fillAlbumMenu(menu, 0);
}

void KvEditTextureDlg::imageMenu0Build()
{
    rebuildImageMenu(imageMenu0);
}

void KvEditTextureDlg::imageMenu1Build()
{
    rebuildImageMenu(imageMenu1);
}

int KvEditTextureDlg::droppedAlbumIndex(QWidget* dropSource)
{
    QListWidget* view = nullptr;
    if (isViewOrViewport(albumView, dropSource)) {
        view = albumView;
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
    const int index = imageItem->listWidget()->row(imageItem);
    if (state.activeLayer == SecondaryLayer)
        imageMenu1Changed(index);
    else
        imageMenu0Changed(index);
}

void KvEditTextureDlg::rendAlbumSelectedToLayer(int layerId)
{
    QListWidget* view = albumView;
    QListWidgetItem* current = view ? view->currentItem() : nullptr;
    if (!current)
        return;
    const int index = view->row(current);
    if (layerId == 1)
        imageMenu1Changed(index);
    else
        imageMenu0Changed(index);
}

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
    if (!imageSourceGroup)
        return;
    const int id = imageSourceGroup->checkedId();
    if (id == state.activeLayer)
        return;
    setActiveLayer(id);
}

void KvEditTextureDlg::selectSource(int id)
{
    if (imageSourceGroup && imageSourceGroup->button(id))
        imageSourceGroup->button(id)->setChecked(true);
    setActiveLayer(id);
    if (imageSourceBox)
        imageSourceBox->update();
}

void KvEditTextureDlg::blend0Changed()
{
    selectSource(0);
}

void KvEditTextureDlg::blend1Changed()
{
    selectSource(1);
}

void KvEditTextureDlg::blendChannelsSwap()
{
    state.swapLayers();
    setThumbnail(thumbnail0, *state.primaryLayer->sourceImage());
    setThumbnail(thumbnail1, *state.secondaryLayer->sourceImage());
    QAbstractButton* button0 = KvIdMenu::ownerButton(imageMenu0);
    QAbstractButton* button1 = KvIdMenu::ownerButton(imageMenu1);
    if (button0 && button1) {
        const QString text0 = button0->text();
        button0->setText(button1->text());
        button1->setText(text0);
    }
    syncAdjustControls(activeEditLayer());
    refreshActiveLayer();
    compareSourceSwap();
}
