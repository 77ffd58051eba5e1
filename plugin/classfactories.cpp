// The class identifiers are the host's keys for these classes: written
// exactly as the host knows them, lower-case letters included.
#include "plugin/classfactories.h"

#include "album/rendalbumpane.h"
#include "album/rendalbumprefsactions.h"
#include "plugin/edittextureaction.h"
#include "plugin/rendalbumaction.h"

// Defines the plug-in's logging category, which by default lets warnings and worse through, and
// the constructors of its class factories. Each constructor only passes a class name and an
// identifier to KvRendAlbumClassFactory, and adds no work of its own.
Q_LOGGING_CATEGORY(kvPluginLog, "kv.plugin", QtWarningMsg)

KvRendAlbumPaneFactory::KvRendAlbumPaneFactory()
    : KvRendAlbumClassFactory("KvRendAlbumPane*", "0953D132-B45A-492c-AFA1-2FC384A85CCB")
{
}

KvRendAlbumPaneFactory::~KvRendAlbumPaneFactory() = default;

// The name string is the factory's own name without "Factory" and with a trailing asterisk, here
// "KvRendAlbumAction*"; the other factories follow the same pattern.
KvRendAlbumActionFactory::KvRendAlbumActionFactory()
    : KvRendAlbumClassFactory("KvRendAlbumAction*", "8CF10511-B4E7-4878-B512-18C61AA25987")
{
}

KvRendAlbumActionFactory::~KvRendAlbumActionFactory() = default;

// Lower-case letters occur only in the third group of an identifier, here "40ee", so changing the
// case of the whole string would alter it.
KvRendAlbumPrefsIconSizeActionFactory::KvRendAlbumPrefsIconSizeActionFactory()
    : KvRendAlbumClassFactory("KvRendAlbumPrefsIconSizeAction*",
                              "33A1AFC7-D999-40ee-8116-A2848179C808")
{
}

KvRendAlbumPrefsIconSizeActionFactory::~KvRendAlbumPrefsIconSizeActionFactory() = default;

KvRendAlbumPrefsRendCntActionFactory::KvRendAlbumPrefsRendCntActionFactory()
    : KvRendAlbumClassFactory("KvRendAlbumPrefsRendCntAction*",
                              "C0D35416-0817-401a-85B5-A78FAA88D3B2")
{
}

KvRendAlbumPrefsRendCntActionFactory::~KvRendAlbumPrefsRendCntActionFactory() = default;

KvRendAlbumPrefsRendSizeActionFactory::KvRendAlbumPrefsRendSizeActionFactory()
    : KvRendAlbumClassFactory("KvRendAlbumPrefsRendSizeAction*",
                              "7B461917-8EB7-4399-91C8-54FF06970E5F")
{
}

KvRendAlbumPrefsRendSizeActionFactory::~KvRendAlbumPrefsRendSizeActionFactory() = default;

KvEditTextureActionFactory::KvEditTextureActionFactory()
    : KvRendAlbumClassFactory("KvEditTextureAction*", "CB46F9F1-67C8-4a6a-B2FD-061C83ABCC05")
{
}

// Defaulted out of line like the other destructors, so its code is generated in this file.
KvEditTextureActionFactory::~KvEditTextureActionFactory() = default;
