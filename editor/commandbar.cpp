// KvCommandBar: the command row's controls.
#include "editor/commandbar.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Builds a single row of buttons, an optional look button and the zoom level, and passes clicks on
// as the bar's own signals without acting on them. A local helper creates each of the bar's own
// buttons and adds it to the row at once, so the order of the calls is the order on screen. The
// zoom controls share one help text, which is only marked for translation here and looked up when
// the bar is built.
const char* const kZoomHelp = QT_TRANSLATE_NOOP(
    "KvEditTextureDlg",
    "<b>Image Zooming:</b><br>Sets the zoom or scaling level for the image display.<br><br><i>Zoom "
    "Level:</i> Displays the current zoom level.<br><i>Zoom Out:</i> Moves away from the image so "
    "more of it will be visible.<br><i>Zoom In:</i> Moves towards the image to allow viewing in "
    "greater detail.<br><i>Zoom To Fit:</i> Forces the entire image to fit within the viewing "
    "area.");

// Looks texts up in the dialog's translation context. The class's own tr() would search under
// KvCommandBar and miss entries filed under KvEditTextureDlg.
QString dlgTr(const char* text)
{
    return QCoreApplication::translate("KvEditTextureDlg", text);
}

} // namespace

// The builder is called once, during construction, and is not kept. At that moment the zoom label
// and zoom buttons are still null, so it must not use their accessors.
KvCommandBar::KvCommandBar(QWidget* parent,
                           const std::function<QWidget*(QWidget*)>& buildLookButton)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("KvWgtCommandBtns"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->setAlignment(Qt::AlignTop);

    auto addButton = [&](const char* name, const QString& text, const QString& help,
                         void (KvCommandBar::*clicked)()) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setWhatsThis(help);
        // A push button inside a QDialog is auto-default unless told otherwise, and pressing Enter
        // could then trigger a reset or a zoom.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, clicked);
        row->addWidget(button);
        return button;
    };
    addButton("cmdResetAll", dlgTr("Reset All Tabs"),
              dlgTr("<b>Reset All:</b><br>Resets the tab values to their defaults."),
              &KvCommandBar::resetAllClicked);
    addButton("cmdResetCurrent", dlgTr("Reset Current Tab"),
              dlgTr("<b>Reset:</b><br>Resets values for the current tab to their defaults."),
              &KvCommandBar::resetTabClicked);
    // The builder may return null, and the row then simply has no look button.
    if (QWidget* look = buildLookButton(this))
        row->addWidget(look);
    // The expanding spacer takes the spare width, which keeps the zoom controls at the right end.
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));

    const QString zoomHelp = dlgTr(kZoomHelp);
    m_zoomLabel = new QLabel(QStringLiteral("Zoom Level: 100%"), this);
    m_zoomLabel->setWhatsThis(zoomHelp);
    // Room for the usual texts from the start, so that the label growing
    // with a zoom does not widen the whole dialog under the view.
    m_zoomLabel->setMinimumWidth(m_zoomLabel->fontMetrics().horizontalAdvance(
        QStringLiteral("Zoom Level : 100% (9999 X 9999)")));
    row->addWidget(m_zoomLabel);
    m_zoomOut = addButton("cmdZoomOutBtn", dlgTr("Zoom Out"), zoomHelp,
                          &KvCommandBar::zoomOutClicked);
    m_zoomIn = addButton("cmdZoomInBtn", dlgTr("Zoom In"), zoomHelp, &KvCommandBar::zoomInClicked);
    m_zoomFit = addButton("cmdZoomFitBtn", dlgTr("Zoom To Fit"), zoomHelp,
                          &KvCommandBar::zoomFitClicked);
}
