// The command-line form of the adjustments, shared by kvedit's parser and
// help and by the command line a look is copied as: one option per field,
// or one per group ("--levels TYPE:MIN,MID,MAX").
#pragma once

#include "base/choice.h"
#include "base/floatrange.h"

#include <QString>
#include <QStringList>

struct KvLookLayer;

// Every layer option, in registry order.
QStringList adjustmentOptionNames();
// Sets what option (one of the above) says; false with what was expected
// instead, for "bad value ... expected ...".
bool parseAdjustmentOption(const QString& option, const QString& value, KvLookLayer& layer,
                           QString& expected);
// The options that give layer's settings: only those away from the defaults.
QStringList adjustmentArguments(const KvLookLayer& layer);
// The LAYER OPTIONS lines of the help.
QString adjustmentUsage();

// The pieces of the form.
QString choiceNames(KvChoiceTable table); // "a|b|c"
QString rangeText(const KvFloatRange& range); // "0 to 3"
bool parseOptionNumber(const QString& text, const KvFloatRange& range, float& value);
bool lookUpChoice(KvChoiceTable table, const QString& text, int& id);
QString choiceName(KvChoiceTable table, int id); // the id as a number when the table lacks it
