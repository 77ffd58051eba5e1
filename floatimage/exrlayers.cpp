// EXR layers: prefixes, the channel-to-slot rules and layer names.
#include "floatimage/exrlayers.h"

#include <QMap>

namespace {

// Groups a part's channels into layers and decides which channel feeds each of the four RGBA
// slots. A channel name splits at its last dot: "diffuse.left.R" has the prefix "diffuse.left" and
// the suffix "R". kvExrLayerPlans collects channels by prefix, then assignSources fills each
// plan's sources from the suffixes and sets its grey, chroma and subsampled flags, which the
// reading code goes by.
QString suffixOf(const QString& name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
}

QString prefixOf(const QString& name)
{
    // A name without a dot has an empty prefix and belongs to the part's unprefixed layer.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.left(dot);
}

// The slot a channel's suffix names: 0 to 3 for R, G, B, A (and their long
// forms), -1 for any other.
int namedSlot(const QString& suffix)
{
    static const char* const names[4][2] = {
        {"r", "red"}, {"g", "green"}, {"b", "blue"}, {"a", "alpha"}};
    const QString lower = suffix.toLower();
    for (int slot = 0; slot < 4; ++slot) {
        if (lower == QLatin1String(names[slot][0]) || lower == QLatin1String(names[slot][1]))
            return slot;
    }
    return -1;
}

// Ignores case. The result points into plan.channels, so it holds only while that list is
// unchanged.
const KvExrChannel* find(const KvExrLayerPlan& plan, const char* suffix)
{
    for (const KvExrChannel& c : plan.channels) {
        if (suffixOf(c.name).compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

// Fills the plan's sources: named R, G, B, A first; then Y (and chroma);
// then X, Y, Z or U, V; then the first channels in order.
void assignSources(KvExrLayerPlan& plan)
{
    for (const KvExrChannel& c : plan.channels) {
        const int slot = namedSlot(suffixOf(c.name));
        // The first channel to claim a slot keeps it, so of "R" and "red" in one layer the earlier
        // is used.
        if (slot >= 0 && plan.source[slot].isEmpty())
            plan.source[slot] = c.name;
    }
    const bool anyColour = !plan.source[0].isEmpty() || !plan.source[1].isEmpty()
        || !plan.source[2].isEmpty();
    if (!anyColour) {
        const KvExrChannel* y = find(plan, "Y");
        // Y counts as luminance only without an X beside it; with X it is the second of X, Y, Z.
        if (y && !find(plan, "X")) {
            plan.source[0] = y->name;
            plan.chroma = find(plan, "RY") && find(plan, "BY");
        } else if (const KvExrChannel* x = find(plan, "X")) {
            const KvExrChannel* z = find(plan, "Z");
            plan.source[0] = x->name;
            plan.source[1] = y ? y->name : QString();
            plan.source[2] = z ? z->name : QString();
        } else if (const KvExrChannel* u = find(plan, "U")) {
            const KvExrChannel* v = find(plan, "V");
            plan.source[0] = u->name;
            plan.source[1] = v ? v->name : QString();
        } else {
            int slot = 0;
            for (const KvExrChannel& c : plan.channels) {
                // A named alpha already has slot 3 and must not show up as a colour too: "id",
                // "mask", "A" fill slots 0, 1 and 3.
                if (slot < 3 && c.name != plan.source[3])
                    plan.source[slot++] = c.name;
            }
        }
    }
    int colours = 0;
    for (int slot = 0; slot < 3; ++slot)
        colours += plan.source[slot].isEmpty() ? 0 : 1;
    if (colours == 0 && !plan.source[3].isEmpty()) {
        // A layer of alpha alone shows its alpha as grey.
        plan.source[0] = plan.source[3];
        plan.source[3].clear();
        colours = 1;
    }
    // A single colour moves to slot 0, where the grey case is read from; a layer holding only G
    // ends up with G there.
    if (colours == 1 && plan.source[0].isEmpty()) {
        plan.source[0] = !plan.source[1].isEmpty() ? plan.source[1] : plan.source[2];
        plan.source[1].clear();
        plan.source[2].clear();
    }
    plan.grey = colours == 1;
    for (const KvExrChannel& c : plan.channels) {
        for (const QString& source : plan.source) {
            // Only channels in use count, so a subsampled channel that feeds no slot does not mark
            // the layer.
            if (c.subsampled && c.name == source)
                plan.subsampled = true;
        }
    }
}

} // namespace

bool KvExrLayerPlan::isDefaultCandidate() const
{
    // Three filled slots are not enough, since X, Y, Z fill them too; the first must really be
    // named as red.
    return prefix.isEmpty() && !grey && !source[0].isEmpty() && !source[1].isEmpty()
        && !source[2].isEmpty() && namedSlot(suffixOf(source[0])) == 0;
}

QList<KvExrLayerPlan> kvExrLayerPlans(const QList<KvExrChannel>& channels)
{
    // The map sorts by prefix, so the unprefixed layer comes first and layer order does not depend
    // on channel order.
    QMap<QString, KvExrLayerPlan> byPrefix;
    for (const KvExrChannel& c : channels) {
        KvExrLayerPlan& plan = byPrefix[prefixOf(c.name)];
        plan.prefix = prefixOf(c.name);
        plan.channels << c;
    }
    QList<KvExrLayerPlan> plans;
    for (KvExrLayerPlan& plan : byPrefix) {
        assignSources(plan);
        plans << plan;
    }
    return plans;
}

QString kvExrLayerName(const QString& prefix, const QString& partName, bool multiPart)
{
    if (!multiPart || partName.isEmpty())
        return prefix;
    if (prefix.isEmpty())
        return partName;
    // The dot keeps whole names apart. For a part named "left", the prefix "left.diffuse" stays as
    // it is, while "leftover" becomes "left.leftover".
    if (prefix == partName || prefix.startsWith(partName + QLatin1Char('.')))
        return prefix;
    return partName + QLatin1Char('.') + prefix;
}
