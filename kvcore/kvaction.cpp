// KvAction: host action base.
#include "kvcore/kvaction.h"

#include "kvcore/kvapp.h"
#include "kvcore/kvstyle.h"

// Connects Qt's signals to virtual handlers that do nothing here, and gives defaults that leave an
// action without menu, tool bar or shortcut. The icon and status tip wait for init(), which must
// run after construction so that subclass overrides take part.
KvAction::KvAction(const QString& text, const QString& description, QObject* parent)
    : QAction(text, parent), m_description(description)
{
    // The lambda makes a virtual call when the signal fires, by which time the subclass is built
    // and its override runs.
    connect(this, &QAction::triggered, this, [this] { executeAction(); });
    connect(this, &QAction::toggled, this, [this](bool on) { toggleAction(on); });
}

KvAction::~KvAction() = default;

QString KvAction::getActionGroup() const
{
    return tr("General");
}

QString KvAction::getDefaultMenuPath() const
{
    return QString();
}

QString KvAction::getDefaultToolBar() const
{
    return QString();
}

QKeySequence KvAction::getDefaultAccel() const
{
    return QKeySequence();
}

void KvAction::init()
{
    styleChange();
    updateInlineHelp();
}

void KvAction::styleChange()
{
    if (!kvApp || !kvApp->getStyle())
        return;
    // An action without an object name goes by its class name.
    const QString name = objectName().isEmpty() ? QString::fromLatin1(metaObject()->className())
                                                : objectName();
    const QIcon icon = kvApp->getStyle()->getActionIcon(name);
    // A style without an icon for this name leaves the icon already set.
    if (!icon.isNull())
        setIcon(icon);
}

void KvAction::updateInlineHelp()
{
    // An empty description keeps a status tip set elsewhere.
    if (!m_description.isEmpty())
        setStatusTip(m_description);
}

void KvAction::executeAction() { }

void KvAction::toggleAction(bool) { }
