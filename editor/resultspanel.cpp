// KvResultsPanel: the Results page's controls.
#include "editor/resultspanel.h"

#include "editor/inspectline.h"
#include "editor/layerresultview.h"
#include "kvcore/kvimagewgt.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>
#include <QToolButton>

namespace {

// Builds the Results page: the scrolling view, the probe line, the size label and a row of tool
// buttons. The panel does no image work itself: each button's click leaves as one of the panel's
// signals, and the owner fills the image through display() and the label through showSize(). The
// help texts are only marked for translation here and are translated by dlgTr when the panel is
// built.
const char* const kResultsViewHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Results View:</b><br>Displays the resulting image from all adjustment and blending "
    "operations.<br><br><i>Panning:</i> hold down the left mouse button and drag, or use the "
    "scroll bars.<br><i>Zooming:</i> Use the Zoom buttons to adjust the viewing scale.<br>");

const char* const kResultsCommandsHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Results View Commands:</b><br><br><i>Image Size:</i> Displays the final pixel size for "
    "the image.<br><i>Save As...:</i> Saves the image using the standard File dialog.<br><i>Copy "
    "to Album:</i> Copies the image into the album, where it can then be used as one of the "
    "image sources for further adjustments or blending.<br><i>Copy to Clipboard:</i> Copies the "
    "image to the clipboard so it can be pasted into a different application.<br><i>Paste from "
    "Clipboard:</i> Allows you to paste an image into the Editor from another application. "
    "Generally, you would then use the Copy to Album action to allow using the image for "
    "additional blending operations.<br>");

// One tool button of the row below the view, as data for the loop in the constructor.
struct ResultsTool
{
    const char* name;
    const char* text;
    // Null for a button without a keyboard shortcut.
    const char* shortcut;
    // An offset from QStyle::SP_CustomBase, the start of the range for a style's own icons, so the
    // picture depends on the style in use.
    int icon;
    // The panel signal that the button's click is connected to.
    void (KvResultsPanel::*clicked)();
    bool spacerAfter;
};

// The context must be the one named in the QT_TRANSLATE_NOOP marks; under another one the lookup
// finds nothing and the English text is returned.
QString dlgTr(const char* text)
{
    return QCoreApplication::translate("KvEditTextureDlg", text);
}

} // namespace

KvResultsPanel::KvResultsPanel(QWidget* parent, int spacing) : QWidget(parent)
{
    setObjectName(QStringLiteral("KvWgtView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spacing, spacing, spacing, spacing);
    column->setSpacing(spacing);

    m_view = new KvLayerResultView(this, QStringLiteral("resultsScrollView"));
    m_view->setWhatsThis(dlgTr(kResultsViewHelp));
    column->addWidget(m_view);
    m_view->display()->setObjectName(QStringLiteral("resultsDisplayWgt"));
    m_probe = makeInspectLine(this, QStringLiteral("resultsProbeLine"));
    column->addWidget(m_probe);

    auto* row = new QHBoxLayout();
    row->setSpacing(spacing);
    column->addLayout(row);
    const QString commandsHelp = dlgTr(kResultsCommandsHelp);
    m_sizeLabel = new QLabel(QStringLiteral("(image size)"), this);
    m_sizeLabel->setWhatsThis(commandsHelp);
    row->addWidget(m_sizeLabel);
    // Pushes the buttons to the right edge and leaves the size label on the left.
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // The order here is the order on screen. The first three buttons are each followed by a gap,
    // so Copy and Paste stand together as a pair.
    static const ResultsTool tools[] = {
        {"tbSaveAs", "Save the current image to disk (Ctrl+S)", "Ctrl+S", 160,
         &KvResultsPanel::saveAsClicked, true},
        {"tbOpen", "Open an image", nullptr, 159, &KvResultsPanel::openClicked, true},
        {"tbRenderToAlbum", "Copy the current image into the Album", nullptr, 158,
         &KvResultsPanel::toAlbumClicked, true},
        {"tbCopy", "Copy the image to the clipboard (Ctrl+C)", "Ctrl+C", 162,
         &KvResultsPanel::copyClicked, false},
        {"tbPaste", "Paste the clipboard image (Ctrl+V)", "Ctrl+V", 163,
         &KvResultsPanel::pasteClicked, false},
    };
    for (const ResultsTool& tool : tools) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(tool.name));
        button->setText(QString::fromLatin1(tool.text));
        button->setToolTip(QString::fromLatin1(tool.text));
        button->setWhatsThis(commandsHelp);
        button->setIcon(style()->standardIcon(
            QStyle::StandardPixmap(QStyle::SP_CustomBase + tool.icon), nullptr, this));
        // Must come after setText, which replaces the button's shortcut with the one its text
        // defines, or clears it when the text has no ampersand.
        if (tool.shortcut)
            button->setShortcut(QKeySequence(QString::fromLatin1(tool.shortcut)));
        // Connects signal to signal; the checked flag of clicked is dropped because the panel's
        // signals take no argument.
        connect(button, &QToolButton::clicked, this, tool.clicked);
        row->addWidget(button);
        if (tool.spacerAfter)
            row->addItem(new QSpacerItem(10, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    }
}

KvImageWgt* KvResultsPanel::display() const
{
    return m_view->display();
}

// A result of 640 by 480 reads "Result Image Size : 640 X 480". Until the first call the label
// keeps its "(image size)" text.
void KvResultsPanel::showSize(const QSize& size)
{
    m_sizeLabel->setText(
        QStringLiteral("Result Image Size : %1 X %2").arg(size.width()).arg(size.height()));
}
