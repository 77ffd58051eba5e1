// The registry: each adjustment declared and listed, in tab and stage order.
#include "editing/adjustments.h"

#include "editing/layersettings.h"

#include <QtGlobal>

#include <cstring>

// Keeps the adjustments as pointers in one constant array and finds them by tab position or id,
// while the KvField methods read settings through the function pointers each field carries. Its
// order is the order of every walk from begin() to end(). KvAdjustmentList holds no data, so each
// copy walks the same array.
extern const KvAdjustment kSourceAdjustment;
extern const KvAdjustment kColorAdjustment;
extern const KvAdjustment kBrightAdjustment;
extern const KvAdjustment kFilterAdjustment;
extern const KvAdjustment kLevelsAdjustment;
extern const KvAdjustment kOrientationAdjustment;

namespace {

// One line per adjustment.
// clang-format off
const KvAdjustment* const kAdjustments[] = {
    &kSourceAdjustment,
    &kColorAdjustment,
    &kBrightAdjustment,
    &kFilterAdjustment,
    &kLevelsAdjustment,
    &kOrientationAdjustment,
};
// clang-format on

} // namespace

const KvAdjustment* const* KvAdjustmentList::begin() const
{
    return std::begin(kAdjustments);
}

const KvAdjustment* const* KvAdjustmentList::end() const
{
    return std::end(kAdjustments);
}

int KvAdjustmentList::size() const
{
    return int(std::size(kAdjustments));
}

KvAdjustmentList adjustments()
{
    return KvAdjustmentList();
}

const KvAdjustment* adjustmentAt(int index)
{
    for (const KvAdjustment* a : adjustments()) {
        // index drops only for adjustments with a tab, because && skips the decrement for the
        // others. Index 1 passes the first tab, becoming 0, and matches the second; a negative
        // index never meets 0 and ends in null.
        if (a->hasTab && index-- == 0)
            return a;
    }
    return nullptr;
}

const KvAdjustment* adjustmentById(const char* id)
{
    for (const KvAdjustment* a : adjustments()) {
        if (std::strcmp(a->id, id) == 0)
            return a;
    }
    return nullptr;
}

void resetAdjustment(const KvAdjustment& adjustment, KvLayerSettings& settings)
{
    adjustment.reset(settings);
}

bool KvAdjustment::hasGroupOption() const
{
    // With its own format an adjustment needs only a group name to have the option; how its fields
    // are declared does not matter.
    if (!lookGroup || ownFormat)
        return lookGroup != nullptr;
    for (const KvField& f : fields) {
        if (!f.option)
            return true;
    }
    return false;
}

int KvField::words() const
{
    // A Text covers the words of the QString object itself, whatever the length of its string.
    return kind == KvFieldKind::Text ? int(sizeof(QString) / sizeof(quint32)) : count();
}

float KvField::numberAt(const KvLayerSettings& settings, int i) const
{
    // Reading only: the accessors take the settings they may also write.
    return number(const_cast<KvLayerSettings&>(settings))[i];
}

int KvField::choiceOf(const KvLayerSettings& settings) const
{
    return *choice(const_cast<KvLayerSettings&>(settings));
}

QString KvField::textOf(const KvLayerSettings& settings) const
{
    return *text(const_cast<KvLayerSettings&>(settings));
}

bool KvField::isDefault(const KvLayerSettings& settings) const
{
    // The defaults are those of a freshly constructed KvLayerSettings, so changing an initial
    // value there also changes which options and values count as default.
    const KvLayerSettings defaults;
    if (kind == KvFieldKind::Text)
        return textOf(settings) == textOf(defaults);
    if (kind == KvFieldKind::Choice)
        return choiceOf(settings) == choiceOf(defaults);
    for (int i = 0; i < count(); ++i) {
        // The comparison is exact, so a number that differs in its last bit counts as changed.
        if (numberAt(settings, i) != numberAt(defaults, i))
            return false;
    }
    return true;
}
