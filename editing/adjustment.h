// KvAdjustment: what one adjustment of a layer declares, once, for every
// part that shows, stores or takes it: its id, its tab's title, the group
// its keys sit in within a look, its fields and its reset.
#pragma once

#include "base/choice.h"
#include "base/floatrange.h"

#include <QString>

#include <cstddef>
#include <optional>

struct KvLayerSettings;
struct KvLookLayer;
class KvLookReader;
struct KvStage;
class QJsonObject;

enum class KvFieldKind {
    Number, // one float
    Triple, // three floats, a look array and a command-line "A,B,C"
    Choice, // an id from a choice table, by its name
    Text, // a string, checked by the field's own rule
};

enum KvFieldFlag : unsigned {
    // A choice also given by its id; a look writes an id the table lacks as a number.
    KvFieldById = 1u << 0,
    // A look writes the choice's name as a number (the rotations).
    KvFieldNameIsNumber = 1u << 1,
    // The command line names this field, default or not, when nothing
    // before it was named: a layer of defaults that has been recomputed
    // still runs its chain.
    KvFieldStartsChain = 1u << 2,
    // A look writes it only when it is away from its default, so that looks
    // written before it existed read and write as they were.
    KvFieldLookOmitsDefault = 1u << 3,
};

struct KvField
{
    // The look key; for an adjustment without a group also its --option.
    const char* key;
    // The label of its control (a Triple's first value's).
    const char* label;
    KvFieldKind kind;
    KvFloatRange range{0.0f, 0.0f, 0.0f}; // Number, Triple
    std::optional<KvChoiceTable> choices; // Choice
    // Where the value lives: a Number's float or a Triple's first of three,
    // a Choice's id.
    float* (*number)(KvLayerSettings&) = nullptr;
    int* (*choice)(KvLayerSettings&) = nullptr;
    // The help's name for the value of a Number option ("C" in "--contrast C").
    const char* metavar = "";
    unsigned flags = 0;
    // A Triple's three labels, in order.
    const char* const* partLabels = nullptr;
    // A field of a group that is an option of its own ("levels-range"), not
    // part of the group's option, and the help after it.
    const char* option = nullptr;
    const char* optionHelp = "";
    // A Text's string, and the rule it must follow (null: any text) with
    // what a refused one should have been.
    QString* (*text)(KvLayerSettings&) = nullptr;
    bool (*accepts)(const QString&) = nullptr;
    const char* textExpected = "";

    bool has(KvFieldFlag flag) const { return (flags & flag) != 0; }
    int count() const { return kind == KvFieldKind::Triple ? 3 : 1; }
    bool isNumber() const { return kind == KvFieldKind::Number || kind == KvFieldKind::Triple; }
    // The 32-bit words of the settings it covers.
    int words() const;
    float numberAt(const KvLayerSettings& settings, int i) const;
    int choiceOf(const KvLayerSettings& settings) const;
    QString textOf(const KvLayerSettings& settings) const;
    // A Text passes its rule.
    bool acceptsText(const QString& value) const { return !accepts || accepts(value); }
    bool isDefault(const KvLayerSettings& settings) const;
};

// A view of an adjustment's fields, in look and command-line order.
class KvFieldList
{
public:
    template <std::size_t N>
    constexpr KvFieldList(const KvField (&fields)[N]) : m_begin(fields), m_size(N)
    {
    }
    const KvField* begin() const { return m_begin; }
    const KvField* end() const { return m_begin + m_size; }
    std::size_t size() const { return m_size; }
    const KvField& operator[](std::size_t i) const { return m_begin[i]; }

private:
    const KvField* m_begin;
    std::size_t m_size;
};

// The look and command-line form of an adjustment that does not follow the
// field rules (the filter, whose options depend on the filter chosen).
struct KvAdjustmentFormat
{
    void (*writeLook)(const KvLookLayer& layer, QJsonObject& group);
    bool (*readLook)(KvLookReader& reader, const QJsonObject& group, const QString& at,
                     KvLookLayer& layer);
    // The value of its option; false with what was expected instead.
    bool (*parseOption)(const QString& value, KvLookLayer& layer, QString& expected);
    // Its option's value, empty when the option is not named.
    QString (*optionValue)(const KvLookLayer& layer);
    // Its lines of the command line's help.
    QString (*usage)();
};

struct KvAdjustment
{
    const char* id;
    // The title of its tab.
    const char* title;
    // The look object its fields sit in, which is then also its one option
    // (--levels TYPE:MIN,MID,MAX): the Choice first, then the numbers. Null:
    // the fields are keys of the layer, each its own option.
    const char* lookGroup;
    KvFieldList fields;
    // Back to the defaults; nothing else of the settings changes.
    void (*reset)(KvLayerSettings& settings);
    // Its part of the layer's chain, or null for one another stage runs
    // (Brightness shares the colour pass).
    void (*stage)(const KvStage& stage) = nullptr;
    // A group's option: its value's form ("TYPE:C1,C2,C3"), the help after
    // it and the error's "expected" text; in the last two {choices} stands
    // for the Choice's names and {range} for the numbers' range.
    const char* optionForm = nullptr;
    const char* optionHelp = nullptr;
    const char* optionExpected = nullptr;
    const KvAdjustmentFormat* ownFormat = nullptr;
    // False for one whose controls sit elsewhere than a tab of its own (the
    // source mapping, on the Image Source box).
    bool hasTab = true;

    // A group whose every field is an option of its own has no group option.
    bool hasGroupOption() const;
};
