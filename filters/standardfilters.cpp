// The filter at a position of a layer's filter list.
#include "filters/standardfilters.h"

KvImageFilter* filterAtPosition(const KvImageFilterList& list, int pos)
{
    // The negative check must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (pos < 0 || pos >= int(list.size()))
        return nullptr;
    // The list keeps ownership, so the pointer is valid only while the list holds that filter.
    return list[size_t(pos)].get();
}
