// The Levels adjustment: the histogram type and the Min, Mid Point and Max
// of the levels curve.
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
};

// Always: it also rebuilds the histograms the Levels graph shows. The
// source's alpha comes back in the same pass.
void levelsStage(const KvStage& stage)
{
    const KvLevelSettings& l = stage.settings.levels;
    levelsAdjust(stage.adjusted, l.type, l.min, l.mid, l.max, stage.sourceHistogram,
                 stage.levelsHistogram, stage.displayHistogram, &stage.source, stage.sourceOpaque);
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
