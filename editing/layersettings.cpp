// KvLayerSettings: the one comparison of two settings values, field by
// field of the registered adjustments.
#include "editing/layersettings.h"

#include "editing/adjustments.h"

#include <QtGlobal>

#include <cstring>

namespace {

// Compares two settings values by walking the fields of the registered adjustments, so a field
// missing from the registry goes unnoticed by operator==. Numbers pass through sameBits() and
// bitsOf(); registeredSettingWords() walks the same registry to total the words it covers.
quint32 bitsOf(float value)
{
    quint32 bits;
    // Copying the bytes is the defined way to see a float's bits; reading through a cast pointer
    // would break the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

bool sameField(const KvField& f, const KvLayerSettings& a, const KvLayerSettings& b)
{
    if (f.kind == KvFieldKind::Choice)
        return f.choiceOf(a) == f.choiceOf(b);
    if (f.kind == KvFieldKind::Text)
        return f.textOf(a) == f.textOf(b);
    for (int i = 0; i < f.count(); ++i) {
        if (!sameBits(f.numberAt(a, i), f.numberAt(b, i)))
            return false;
    }
    return true;
}

} // namespace

bool sameBits(float a, float b)
{
    return bitsOf(a) == bitsOf(b);
}

bool KvLayerSettings::operator==(const KvLayerSettings& o) const
{
    for (const KvAdjustment* a : adjustments()) {
        for (const KvField& f : a->fields) {
            if (!sameField(f, *this, o))
                return false;
        }
    }
    return true;
}

int registeredSettingWords()
{
    int words = 0;
    for (const KvAdjustment* a : adjustments()) {
        for (const KvField& f : a->fields)
            words += f.words();
    }
    return words;
}
