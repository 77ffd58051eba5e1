// KvBasicDialog: content area plus button row.
#include "kvcore/kvbasicdialog.h"

#include "kvcore/kvstyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWhatsThis>

// Builds a dialog with a stretching content area above a button row, and keeps a newly opened
// dialog from covering another of its class. Clicks go through lambdas to the virtual slots, so a
// subclass override of apply(), accept(), reject() or whatsThis() takes effect without
// reconnecting. OK and Apply share apply(), and OK closes the dialog afterwards. The first show
// the program itself causes runs the placement step once, and m_placed blocks it from then on.
KvBasicDialog::KvBasicDialog(QWidget* parent, const QString& name) : QDialog(parent)
{
    if (!name.isEmpty())
        setObjectName(name);

    auto* outer = new QVBoxLayout(this);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_content, 1);

    m_buttonRow = new QHBoxLayout;
    m_whatsThis = new QPushButton(this);
    m_whatsThis->setObjectName(QStringLiteral("cmdWhatsThis"));
    m_whatsThis->setIcon(style()->standardIcon(QStyle::StandardPixmap(KvStyle::SP_KvWhatsThis)));
    m_whatsThis->setToolTip(tr("What's This?"));
    // Push buttons in a dialog are auto-default, so one with focus would take the Enter key from
    // OK. It is switched off here and for Apply and Cancel.
    m_whatsThis->setAutoDefault(false);
    m_buttonRow->addWidget(m_whatsThis);
    m_buttonRow->addStretch(1);

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_apply = new QPushButton(tr("Apply"), this);
    m_apply->setObjectName(QStringLiteral("cmdApply"));
    m_apply->setAutoDefault(false);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setAutoDefault(false);
    for (QPushButton* button : {m_ok, m_apply, m_cancel}) {
        button->setMinimumWidth(
            style()->pixelMetric(QStyle::PixelMetric(KvStyle::PM_KvButtonMinWidth)));
        m_buttonRow->addWidget(button);
    }
    outer->addLayout(m_buttonRow);

    connect(m_whatsThis, &QPushButton::clicked, this, [this] { whatsThis(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

KvBasicDialog::~KvBasicDialog() = default;

void KvBasicDialog::showApplyButton(bool show)
{
    m_apply->setVisible(show);
}

void KvBasicDialog::showCancelButton(bool show)
{
    m_cancel->setVisible(show);
}

void KvBasicDialog::addWidget(QWidget* widget, int stretch)
{
    m_content->addWidget(widget, stretch);
}

void KvBasicDialog::addLayout(QLayout* layout, int stretch)
{
    m_content->addLayout(layout, stretch);
}

void KvBasicDialog::addSpacing(int size)
{
    m_content->addSpacing(size);
}

void KvBasicDialog::addStretch(int stretch)
{
    m_content->addStretch(stretch);
}

void KvBasicDialog::addButton(QAbstractButton* button)
{
    // Inserting at OK's own index pushes OK to the right, so added buttons keep their call order:
    // A, then B, gives A, B, OK.
    m_buttonRow->insertWidget(m_buttonRow->indexOf(m_ok), button);
}

void KvBasicDialog::accept()
{
    // Runs before the dialog closes, so a subclass can still read its widgets. apply() returns
    // nothing and so cannot stop the close.
    apply();
    QDialog::accept();
}

void KvBasicDialog::apply()
{
    emit applied();
}

void KvBasicDialog::reject()
{
    QDialog::reject();
}

void KvBasicDialog::whatsThis()
{
    if (!QWhatsThis::inWhatsThisMode())
        QWhatsThis::enterWhatsThisMode();
}

void KvBasicDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // must not move the dialog. Later shows keep the place the user chose.
    if (m_placed || event->spontaneous())
        return;
    m_placed = true;
    stepAsideFromTwins();
}

void KvBasicDialog::stepAsideFromTwins()
{
    // One title bar down and across, as desktops cascade windows.
    const int step = qMax(24, fontMetrics().height() * 2);
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    // A twin has exactly this meta-object and lies nearly at the same spot. With a font height of
    // 16 the step is 32, so an offset of (10, 4) counts as a twin and (10, 6) does not.
    const auto twinAt = [this, step](const QPoint& place) {
        for (QWidget* other : QApplication::topLevelWidgets()) {
            if (other != this && other->isVisible() && other->metaObject() == metaObject()
                && (other->pos() - place).manhattanLength() < step / 2)
                return true;
        }
        return false;
    };
    QPoint place = pos();
    // Each new place is tested again, since a third dialog may already sit there. The limit of 32
    // ends the search in any case.
    for (int tries = 0; tries < 32 && twinAt(place); ++tries) {
        const QPoint next = place + QPoint(step, step);
        // Never so far that the title bar leaves the screen.
        if (screen.isValid() && !screen.adjusted(0, 0, -4 * step, -4 * step).contains(next))
            break;
        place = next;
    }
    if (place != pos())
        move(place);
}
