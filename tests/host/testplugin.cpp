// A tiny plug-in for the loader's tests: one pane factory and one action
// factory (an action that shows and hides the pane). Built three times:
// as is, without its exported functions (KV_TEST_NO_EXPORTS) and with
// another SDK major version (KV_TEST_SDK_MAJOR).
#include "kvcore/kvpane.h"
#include "kvcore/kvpaneaction.h"
#include "kvcore/kvplugin.h"
#include "kvcore/kvsdkversion.h"
#include "kvcore/kvtclassfactory.h"

#include <QKeySequence>
#include <QLabel>
#include <QVBoxLayout>

#ifndef KV_TEST_SDK_MAJOR
#define KV_TEST_SDK_MAJOR KV_SDK_VERSION_MAJOR
#endif

class KvTestPane : public KvPane
{
    Q_OBJECT

public:
    enum Shade { Light = 1, Dark = 2 };
    Q_ENUM(Shade)

    KvTestPane() : KvPane(QStringLiteral("Test Pane"))
    {
        setObjectName(QStringLiteral("TestPane"));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Loaded from the test plug-in"), this));
    }

public slots:
    // For the script tests: the pane's own class going to and from scripts.
    KvTestPane* self() { return this; }
    bool isSelf(KvTestPane* pane) const { return pane == this; }
};

class KvTestPaneAction : public KvPaneAction
{
    Q_OBJECT

public:
    KvTestPaneAction() : KvPaneAction(QStringLiteral("KvTestPane"))
    {
        setObjectName(QStringLiteral("TestPaneAction"));
    }

    QString getDefaultToolBar() const override { return QStringLiteral("Test Tools"); }
    QKeySequence getDefaultAccel() const override { return QKeySequence(QStringLiteral("Ctrl+T")); }
};

namespace {

KvPlugin definition(QStringLiteral("Test Plug-in"), QStringLiteral("Test Author"),
                    QStringLiteral("Proves the host's loader"), 1, 2, 3, 4);
KvTClassFactory<KvTestPane>
    paneFactory(&KvTestPane::staticMetaObject,
                KvGuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555")));
KvTClassFactory<KvTestPaneAction>
    actionFactory(&KvTestPaneAction::staticMetaObject,
                  KvGuid::fromString(QStringLiteral("66666666-7777-8888-9999-AAAAAAAAAAAA")));

struct Registration
{
    Registration()
    {
        definition.addClassFactory(&paneFactory);
        definition.addClassFactory(&actionFactory);
    }
} registration;

} // namespace

#ifndef KV_TEST_NO_EXPORTS
extern "C" Q_DECL_EXPORT KvVersion getSDKVersion()
{
    return KvVersion(KV_TEST_SDK_MAJOR, KV_SDK_VERSION_MINOR, KV_SDK_VERSION_PATCH,
                     KV_SDK_VERSION_TWEAK);
}

extern "C" Q_DECL_EXPORT KvPlugin* getPluginDefinition()
{
    return &definition;
}
#endif

#include "testplugin.moc"
