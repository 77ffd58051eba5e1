// The Levels adjustment: the histogram type, the Min, Mid Point and Max of
// the levels curve and the range the curve maps onto.
#include "editing/adjustment.h"
#include "editing/adjustmentstage.h"
#include "editing/layersettings.h"
#include "imaging/levels.h"

namespace {

const KvField kFields[] = {
    {"type",
     "Type",
     KvFieldKind::Choice,
     {},
     KvChoiceTable(kLevelTypeChoices),
     nullptr,
     [](KvLayerSettings& s) { return &s.levels.type; },
     "",
     KvFieldById},
    {"min", "Min", KvFieldKind::Number, KvLevelSettings::minRange, std::nullopt,
     [](KvLayerSettings& s) { return &s.levels.min; }},
    {"mid", "Mid Point", KvFieldKind::Number, KvLevelSettings::midRange, std::nullopt,
     [](KvLayerSettings& s) { return &s.levels.mid; }},
    {"max", "Max", KvFieldKind::Number, KvLevelSettings::maxRange, std::nullopt,
     [](KvLayerSettings& s) { return &s.levels.max; }},
    {"outputRange",
     "Output Range",
     KvFieldKind::Choice,
     {},
     KvChoiceTable(kLevelsRangeChoices),
     nullptr,
     [](KvLayerSettings& s) { return &s.levels.outputRange; },
     "",
     KvFieldLookOmitsDefault,
     nullptr,
     "levels-range",
     "Min and Max go to the histogram's own range (source,\n"
     "           the default) or to 0 and 1 (full)"},
};

// Always: it also rebuilds the histograms the Levels graph shows. The
// source's alpha comes back in the same pass.
void levelsStage(const KvStage& stage)
{
    const KvLevelSettings& l = stage.settings.levels;
    const KvLevelsCurve curve(l.min, l.mid, l.max, stage.sourceHistogram, l.outputRange);
    levelsAdjust(stage.adjusted, l.type, curve, stage.sourceHistogram, stage.levelsHistogram,
                 stage.displayHistogram, &stage.source, stage.sourceOpaque);
}

} // namespace

extern const KvAdjustment kLevelsAdjustment{
    "levels",
    "Levels",
    "levels",
    kFields,
    [](KvLayerSettings& s) { s.levels = KvLevelSettings(); },
    levelsStage,
    "TYPE:MIN,MID,MAX",
    "values {range}\n           TYPE {choices} or its id",
    "TYPE:MIN,MID,MAX with TYPE {choices} or its id, values from {range}",
};
