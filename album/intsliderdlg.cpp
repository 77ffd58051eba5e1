// Integer slider dialog: slider row, then What's This, Cancel and Accept.
#include "album/intsliderdlg.h"

#include "album/albumintpreference.h"
#include "kvcore/kvaction.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvintslider.h"
#include "kvcore/kvmainwindow.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

namespace {

// Bar width a preference slider keeps beyond its bare minimum.
const int kDragBarRoom = 100;

// The host's What's This action, or null when any link to it is missing.
KvAction* findWhatsThisAction()
{
    // Tested from left to right, so each link is used only after it proved non-null. The lookup
    // itself may still find no action, which the caller has to check as well.
    if (!kvApp || !kvApp->getInterface() || !kvApp->getInterface()->getActionMgr())
        return nullptr;
    return kvApp->getInterface()->getActionMgr()->findAction(QStringLiteral("KvWhatsThisAction"));
}

} // namespace

KvIntSliderDlg::KvIntSliderDlg(QWidget* parent, int min, int max, int sensitivity,
                               Qt::WindowFlags flags)
    : QDialog(parent,
              flags | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::MSWindowsFixedSizeDialogHint),
      minValue(min), maxValue(max), sensitivity(sensitivity)
{
    setObjectName(QStringLiteral("KvIntSliderDlg"));
    setModal(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);
    layout->setObjectName(QStringLiteral("KvIntSliderDlgLayout"));
    // Rows 0 and 2 hold no widget and only keep a gap of 10 pixels above and below the slider in
    // row 1.
    layout->setRowMinimumHeight(0, 10);

    slider = new KvIntSlider(this, QString());
    slider->setMinMax(minValue, maxValue);
    slider->setSensitivity(this->sensitivity);
    // A starting value only: runPreference() sets the real one after construction, when the range
    // is already in place.
    slider->setValue(0);
    slider->setClamped(true);
    slider->setTextEditable(true);
    slider->setShowLabel(true);
    layout->addWidget(slider, 1, 0, 1, 2);
    // Return in the value field answers the dialog, as Accept does.
    connect(slider, &KvSlider::valueEntered, this, &QDialog::accept);

    layout->setRowMinimumHeight(2, 10);
    layout->addWidget(buildButtonStrip(), 4, 0, 1, 2);
}

// The strip is a child of the dialog, which therefore owns it and its buttons; the caller only has
// to place it in the layout.
QWidget* KvIntSliderDlg::buildButtonStrip()
{
    auto* strip = new QGroupBox(this);
    strip->setFlat(true);
    strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(5);

    auto* whatsThis = new QPushButton(strip);
    // Style values from SP_CustomBase upwards belong to custom styles, so the icon depends on the
    // style in force.
    whatsThis->setIcon(style()->standardIcon(QStyle::StandardPixmap(QStyle::SP_CustomBase + 5)));
    whatsThis->setFixedHeight(20);
    // Without the action the button is still shown, but it has no shortcut and a click does
    // nothing.
    if (KvAction* action = findWhatsThisAction()) {
        const QKeySequence accel = action->accel();
        // The shortcut now set on the action wins, and its default serves only when none is set.
        whatsThis->setShortcut(accel.isEmpty() ? action->getDefaultAccel() : accel);
        connect(whatsThis, &QPushButton::clicked, action, &QAction::trigger);
    }
    whatsThis->setWhatsThis(
        tr("<b>What's This?:</b><br>This tool is used to provide brief descriptions for the "
           "different elements in the Orvane<sup>TM</sup> interface. To use it, simply click this "
           "button (or use the keyboard shortcut) and with the \"What's This?\" cursor, select an "
           "interface element to find out more about it."));
    row->addWidget(whatsThis);

    // The stretching spacer takes the spare width, which keeps What's This at the left edge and
    // pushes Cancel and Accept to the right.
    row->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // One width, asked from the style, is the minimum for both buttons.
    const int buttonWidth = style()->pixelMetric(QStyle::PixelMetric(QStyle::PM_CustomBase + 2));
    auto* cancel = new QPushButton(tr("Cancel"), strip);
    cancel->setDefault(false);
    cancel->setMinimumWidth(buttonWidth);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);

    auto* accept = new QPushButton(tr("Accept"), strip);
    accept->setDefault(true);
    accept->setMinimumWidth(buttonWidth);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(accept);
    return strip;
}

// `text` has to be the untranslated source text, because it is the lookup key in the
// "KvIntSliderDlg" context. Without a matching translation it is shown as it stands.
void KvIntSliderDlg::setSliderWhatsThis(const QString& text)
{
    if (slider)
        slider->setWhatsThis(
            QCoreApplication::translate("KvIntSliderDlg", text.toUtf8().constData()));
}

// `value` goes in as the slider's starting position and is overwritten only on Accept. After
// Cancel, or when the dialog is destroyed while open, it is unchanged and the result is false.
bool KvIntSliderDlg::runPreference(QWidget* parent, const KvAlbumIntPreference& pref, int& value)
{
    // exec() runs its own event loop, during which the parent may be destroyed and take the dialog
    // with it. The QPointer then turns null, which the test after exec() catches before the dialog
    // is touched again.
    QPointer<KvIntSliderDlg> dialog = new KvIntSliderDlg(parent, pref.min, pref.max, pref.step, {});
    const QString label = QString::fromLatin1(pref.label);
    dialog->setWindowTitle(QString::fromLatin1(pref.title));
    dialog->slider->setObjectName(label);
    dialog->slider->setLabel(label);
    // A long label would leave the bar a sliver of the fixed width; the
    // dialog grows instead, so the bar can still be dragged.
    dialog->slider->setMinimumWidth(dialog->slider->minimumSizeHint().width() + kDragBarRoom);
    // For example, a minimum size hint of 260 gives the slider a minimum width of 360, so the
    // dialog opens wider than the 300 asked for below.
    dialog->slider->setValue(value);
    dialog->setSliderWhatsThis(QString::fromLatin1(pref.whatsThis));
    dialog->resize(300, 100);
    const int result = dialog->exec();
    if (!dialog)
        return false;
    const bool accepted = result == QDialog::Accepted;
    // The slider is a child of the dialog, so its value has to be read before the delete below.
    if (accepted)
        value = dialog->slider->getValue();
    // Deleted here because closing only hides the dialog; otherwise each call would leave another
    // hidden child on the parent until the parent itself goes.
    delete dialog.data();
    return accepted;
}
