// The class factories through which the host creates the plug-in's pane and
// actions and exposes them to its scripts, one factory class per class. Their
// members are defined beside the classes' own headers (classfactories.cpp), so
// users of this header need not see the classes.
#pragma once

#include "kvcore/kvtclassfactory.h"

#include <QLoggingCategory>

class KvEditTextureAction;
class KvRendAlbumAction;
class KvRendAlbumPane;
class KvRendAlbumPrefsIconSizeAction;
class KvRendAlbumPrefsRendCntAction;
class KvRendAlbumPrefsRendSizeAction;

// Traces the factories' life at load and unload ("kv.plugin.debug=true").
Q_DECLARE_LOGGING_CATEGORY(kvPluginLog)

// Registers T's pointer meta-type under `pointerTypeName`, then parses the
// class identifier: the steps that come before a factory is built.
template <class T> class KvRendAlbumClassFactory : public KvTClassFactory<T>
{
public:
    ~KvRendAlbumClassFactory() override
    {
        qCDebug(kvPluginLog, "class factory %s destroyed", T::staticMetaObject.className());
    }

protected:
    KvRendAlbumClassFactory(const char* pointerTypeName, const char* classId)
        : KvTClassFactory<T>(&T::staticMetaObject, parsedClassId(pointerTypeName, classId))
    {
        qCDebug(kvPluginLog, "class factory %s built", T::staticMetaObject.className());
    }

private:
    static KvGuid parsedClassId(const char* pointerTypeName, const char* classId)
    {
        qRegisterMetaType<T*>(pointerTypeName);
        return KvGuid::fromString(QString::fromLatin1(classId));
    }
};

class KvRendAlbumPaneFactory : public KvRendAlbumClassFactory<KvRendAlbumPane>
{
public:
    KvRendAlbumPaneFactory();
    ~KvRendAlbumPaneFactory() override;
};

class KvRendAlbumActionFactory : public KvRendAlbumClassFactory<KvRendAlbumAction>
{
public:
    KvRendAlbumActionFactory();
    ~KvRendAlbumActionFactory() override;
};

class KvRendAlbumPrefsIconSizeActionFactory
    : public KvRendAlbumClassFactory<KvRendAlbumPrefsIconSizeAction>
{
public:
    KvRendAlbumPrefsIconSizeActionFactory();
    ~KvRendAlbumPrefsIconSizeActionFactory() override;
};

class KvRendAlbumPrefsRendCntActionFactory
    : public KvRendAlbumClassFactory<KvRendAlbumPrefsRendCntAction>
{
public:
    KvRendAlbumPrefsRendCntActionFactory();
    ~KvRendAlbumPrefsRendCntActionFactory() override;
};

class KvRendAlbumPrefsRendSizeActionFactory
    : public KvRendAlbumClassFactory<KvRendAlbumPrefsRendSizeAction>
{
public:
    KvRendAlbumPrefsRendSizeActionFactory();
    ~KvRendAlbumPrefsRendSizeActionFactory() override;
};

class KvEditTextureActionFactory : public KvRendAlbumClassFactory<KvEditTextureAction>
{
public:
    KvEditTextureActionFactory();
    ~KvEditTextureActionFactory() override;
};
