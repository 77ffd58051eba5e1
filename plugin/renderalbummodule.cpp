// The plug-in module's face to the host: the two exported functions and the
// definition with its class factories, built when the library is loaded and
// destroyed when it is unloaded. Compiled into the module only, so that
// programs linking the plug-in's static library build no definition.
#include "editor/refloatslider.h"
#include "editor/rendereditoropener.h"
#include "kvcore/kvplugin.h"
#include "kvcore/kvsdkversion.h"
#include "plugin/classfactories.h"
#include "plugin/renderalbumversion.h"

namespace {

// Builds a factory and hands it to the definition before the next one is built.
template <class Factory> struct KvAddedFactory
{
    explicit KvAddedFactory(KvPlugin& definition) { definition.addClassFactory(&factory); }
    Factory factory;
};

bool describe(KvPlugin& definition)
{
    definition.setAuthor(QStringLiteral("Tessary, Inc."));
    definition.setVersion(renderAlbumVersion());
    definition.setDescription(QStringLiteral("Capture Renders to an Album for viewing or editing"));
    return true;
}

// Members are built in this order and destroyed in the reverse one: the
// factories last to first, then the definition.
struct KvRenderAlbumModule
{
    KvPlugin definition{QStringLiteral("Render Album Pane"), QString(), QString(), 0, 0, 0, 0};
    bool described = describe(definition);
    KvAddedFactory<KvRendAlbumPaneFactory> pane{definition};
    KvAddedFactory<KvRendAlbumActionFactory> paneAction{definition};
    KvAddedFactory<KvRendAlbumPrefsIconSizeActionFactory> iconSizeAction{definition};
    KvAddedFactory<KvRendAlbumPrefsRendCntActionFactory> rendCntAction{definition};
    KvAddedFactory<KvRendAlbumPrefsRendSizeActionFactory> rendSizeAction{definition};
    KvAddedFactory<KvEditTextureActionFactory> editorAction{definition};
    // The album opens its editors through this while the module is loaded.
    KvRenderEditorOpener editorOpener;
};

KvRenderAlbumModule module;

// The exported slider lives in the static library; naming it here pulls its
// object file into the module, which then exports the class.
[[maybe_unused]] const QMetaObject* const exportedSlider = &KvREFloatSlider::staticMetaObject;

} // namespace

extern "C" Q_DECL_EXPORT KvVersion getSDKVersion()
{
    return kvSdkVersion();
}

extern "C" Q_DECL_EXPORT KvPlugin* getPluginDefinition()
{
    return &module.definition;
}
