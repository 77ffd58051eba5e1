// KvImageSourcePanel: the Image Source box's controls.
#include "editor/imagesourcepanel.h"

#include "editing/editorstate.h"
#include "editor/elidedmenubutton.h"
#include "editor/idmenu.h"
#include "editor/imagelabel.h"
#include "editor/sourcemappingpanel.h"
#include "imaging/pixel.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Builds the box where the user picks the two source images and turns widget events into signals
// that carry a side number. One lambda makes a source's radio button, thumbnail and menu button,
// and runs once per source, with the Blend panel and swap button created between the two runs. The
// panel loads no image itself: it reports a menu choice, a drop or a click, and its owner answers
// through showThumbnail, showActive and showChoiceText. The side number doubles as the radio
// button's id in the group, so the same value works in both directions.
const int kThumbnailBox = 95;
// Four less than the box, so a picture of full size leaves two pixels on each side, which gives
// the frame room.
const int kThumbnailImage = 91;

// QT_TRANSLATE_NOOP marks the text for translation but leaves it as it is; the lookup happens in
// dlgTr when the panel is built.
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

// The context has to equal the one in the QT_TRANSLATE_NOOP marks above, or the lookup finds
// nothing and the English text is shown.
QString dlgTr(const char* text)
{
    return QCoreApplication::translate("KvEditTextureDlg", text);
}

} // namespace

KvImageSourcePanel::KvImageSourcePanel(QWidget* parent,
                                       const std::function<QWidget*(QWidget*)>& buildBlend)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KvImageSrcWidget"));
    setFixedWidth(400);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);

    m_box = new QGroupBox(QStringLiteral("Image Source"), this);
    m_box->setWhatsThis(dlgTr(kSourceGroupHelp));
    column->addWidget(m_box);
    m_group = new QButtonGroup(m_box);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &KvImageSourcePanel::activeClicked);

    auto* grid = new QGridLayout(m_box);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(5);

    const QString activeHelp = dlgTr(kActiveSourceHelp);
    // thumbnail and menu are references to the member pointers, so a call fills them in. The
    // connections below outlive the constructor and so capture side by value.
    auto makeSource = [&](int side, int gridColumn, KvImageLabel*& thumbnail, KvIdMenu*& menu) {
        const QString name = QString::fromLatin1(KvChoiceTable(kLayerChoices).byId(side)->menuText);
        auto* radio = new QRadioButton(name, m_box);
        radio->setWhatsThis(activeHelp);
        // With side as the id, idClicked hands it straight to activeClicked, and showActive can
        // find the button by it.
        m_group->addButton(radio, side);
        grid->addWidget(radio, 0, gridColumn);

        thumbnail = new KvImageLabel(name, m_box, QString());
        thumbnail->setAcceptDrops(true);
        thumbnail->setFixedSize(kThumbnailBox, kThumbnailBox);
        thumbnail->setFrameStyle(QFrame::Box | QFrame::Plain);
        thumbnail->setAlignment(Qt::AlignCenter);
        thumbnail->setWhatsThis(dlgTr(kThumbnailHelp));
        grid->addWidget(thumbnail, 1, gridColumn);

        auto* button = new KvElidedMenuButton(dlgTr("(No Image)"), m_box);
        button->setAutoDefault(false);
        button->setFixedWidth(kThumbnailBox);
        button->setWhatsThis(dlgTr(kSourceMenuHelp));
        menu = new KvIdMenu(button);
        button->setMenu(menu);
        grid->addWidget(button, 3, gridColumn);

        connect(thumbnail, &KvImageLabel::iconDropped, this,
                [this, side](QWidget* source) { emit iconDropped(side, source); });
        connect(thumbnail, &KvImageLabel::filesDropped, this,
                [this, side](const QStringList& paths, const QStringList& notLocal) {
                    emit filesDropped(side, paths, notLocal);
                });
        // aboutToShow comes before the menu is laid out, so a receiver can still replace its
        // items.
        connect(menu, &QMenu::aboutToShow, this, [this, side] { emit menuAboutToShow(side); });
        connect(menu, &KvIdMenu::activated, this,
                [this, side](int id) { emit entryChosen(side, id); });
    };

    makeSource(PrimaryLayer, 0, m_thumbnail0, m_menu0);
    // The panel spans rows 0 to 2 of the middle column, beside the radio buttons and thumbnails;
    // swap sits below it in row 3, level with the menu buttons. Without a panel the space stays
    // empty.
    if (QWidget* blend = buildBlend(m_box))
        grid->addWidget(blend, 0, 1, 3, 1);
    auto* swap = new QPushButton(QStringLiteral(" < swap > "), m_box);
    // In a dialog a QPushButton is auto-default, so Enter could otherwise trigger a swap.
    swap->setAutoDefault(false);
    swap->setWhatsThis(dlgTr(kSwapHelp));
    connect(swap, &QPushButton::clicked, this, &KvImageSourcePanel::swapClicked);
    grid->addWidget(swap, 3, 1);
    makeSource(SecondaryLayer, 2, m_thumbnail1, m_menu1);
    m_mapping = new KvSourceMappingPanel(m_box);
    grid->addWidget(m_mapping, 4, 0, 1, 3);

    // An exclusive group starts with nothing checked, and checkedId would return -1 until the
    // first click.
    m_group->button(PrimaryLayer)->setChecked(true);
}

void KvImageSourcePanel::showThumbnail(int side, const QImage& image)
{
    QImage thumb;
    if (!image.isNull()) {
        // Limiting the box to the image's own size keeps small images from being enlarged: 50x30
        // stays 50x30, while 1000x500 gets a 91x91 box and becomes 91x45.
        const QSize box(std::min(image.width(), kThumbnailImage),
                        std::min(image.height(), kThumbnailImage));
        thumb = withPlainWords(image.scaled(box, Qt::KeepAspectRatio, Qt::FastTransformation));
        // The pixels keep their stored colours and just lose the meaning of their alpha byte.
        // reinterpretAsFormat needs formats of equal depth, so thumb has to be 32-bit here.
        if (thumb.hasAlphaChannel())
            thumb.reinterpretAsFormat(QImage::Format_RGB32);
    }
    // A null image leaves thumb null, and the null pixmap made from it clears the label.
    thumbnail(side)->setPixmap(QPixmap::fromImage(thumb));
}

// setChecked makes the group uncheck the other button but does not cause idClicked, so the owner
// has to switch the layer itself. An id without a button is ignored.
void KvImageSourcePanel::showActive(int side)
{
    if (QAbstractButton* button = m_group->button(side))
        button->setChecked(true);
}

// The button's text is the panel's one record of the choice, so a caller that may need to restore
// it reads it before showChoiceText.
QString KvImageSourcePanel::choiceText(int side) const
{
    QAbstractButton* button = KvIdMenu::ownerButton(menu(side));
    return button ? button->text() : QString();
}

void KvImageSourcePanel::showChoiceText(int side, const QString& text)
{
    if (QAbstractButton* button = KvIdMenu::ownerButton(menu(side)))
        button->setText(text);
}
