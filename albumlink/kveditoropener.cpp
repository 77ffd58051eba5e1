// The one installed editor opener.
#include "albumlink/kveditoropener.h"

namespace {

// Keeps one unowned pointer to the opener in use; an opener being destroyed clears it only if it
// is still the installed one.
KvEditorOpener* installedOpener = nullptr;

} // namespace

KvEditorOpener::~KvEditorOpener()
{
    if (installedOpener == this)
        installedOpener = nullptr;
}

KvEditorOpener* KvEditorOpener::installed()
{
    return installedOpener;
}

void KvEditorOpener::install(KvEditorOpener* opener)
{
    installedOpener = opener;
}
