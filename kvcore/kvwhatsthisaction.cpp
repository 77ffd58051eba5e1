// KvWhatsThisAction: enters What's This mode.
#include "kvcore/kvwhatsthisaction.h"

#include "kvcore/kvapp.h"
#include "kvcore/kvstyle.h"

#include <QApplication>
#include <QWhatsThis>

// Sets up the action's texts, default placement and shortcut, and switches Qt into What's This
// mode when executed. The object name set here is also the key under which KvStyle stores this
// action's icon.
KvWhatsThisAction::KvWhatsThisAction(QObject* parent)
    : KvAction(tr("What's This?"), tr("Show a description of the element clicked next"), parent)
{
    setObjectName(QStringLiteral("KvWhatsThisAction"));
    setWhatsThis(
        tr("<b>What's This?:</b><br>Click this, then click any element to read what it does."));
}

QString KvWhatsThisAction::getActionGroup() const
{
    return tr("Help");
}

QString KvWhatsThisAction::getDefaultMenuPath() const
{
    return tr("&Help");
}

QString KvWhatsThisAction::getDefaultToolBar() const
{
    return tr("Help");
}

QKeySequence KvWhatsThisAction::getDefaultAccel() const
{
    return QKeySequence(Qt::SHIFT | Qt::Key_F1);
}

// The style's icon is only a fallback, fetched when the action still has none after the base init.
void KvWhatsThisAction::init()
{
    KvAction::init();
    if (icon().isNull())
        setIcon(
            QApplication::style()->standardIcon(QStyle::StandardPixmap(KvStyle::SP_KvWhatsThis)));
}

// Does nothing if the mode is already active.
void KvWhatsThisAction::executeAction()
{
    if (!QWhatsThis::inWhatsThisMode())
        QWhatsThis::enterWhatsThisMode();
}
