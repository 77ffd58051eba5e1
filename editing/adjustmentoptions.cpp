// Layer options to settings and back, through the adjustments' descriptors.
#include "editing/adjustmentoptions.h"

#include "editing/adjustments.h"
#include "editing/lookpreset.h"

#include <cmath>

namespace {

// The parser, the written arguments and the field help all form their options here, so a key
// "contrast" is "--contrast" in each of them.
QString optionOf(const char* name)
{
    return QStringLiteral("--") + QLatin1String(name);
}

// The group's choice: the one its option's value starts with.
const KvField* choiceField(const KvAdjustment& a)
{
    for (const KvField& f : a.fields) {
        // A Choice with an option of its own is not part of the group's value, so it cannot be the
        // word before the colon.
        if (f.kind == KvFieldKind::Choice && !f.option)
            return &f;
    }
    return nullptr;
}

// The first field that is not a Choice lends its range to the help and error text of the whole
// adjustment, so the other fields' ranges are not shown there.
const KvField* firstNumberField(const KvAdjustment& a)
{
    for (const KvField& f : a.fields) {
        if (f.kind != KvFieldKind::Choice)
            return &f;
    }
    return nullptr;
}

// A group's text with {choices} and {range} filled in.
QString groupText(const KvAdjustment& a, const char* text)
{
    QString out = QLatin1String(text);
    if (const KvField* c = choiceField(a))
        out.replace(QLatin1String("{choices}"), choiceNames(*c->choices));
    if (const KvField* n = firstNumberField(a))
        out.replace(QLatin1String("{range}"), rangeText(n->range));
    return out;
}

// For a field with KvFieldById, text that reads as an integer is taken as an id and is not tried
// as a name afterwards; other text is looked up by name. The setting changes only on success.
bool parseChoice(const KvField& f, const QString& text, KvLayerSettings& s)
{
    bool isId = false;
    const int id = f.has(KvFieldById) ? text.toInt(&isId) : 0;
    if (!isId)
        return lookUpChoice(*f.choices, text, *f.choice(s));
    // Only the ids the menu offers.
    if (!f.choices->byId(id))
        return false;
    *f.choice(s) = id;
    return true;
}

// "TYPE:N,N,N": the group's choice, then its numbers in field order.
bool parseGroup(const KvAdjustment& a, const QString& value, KvLayerSettings& s)
{
    // With three number fields, "name:0,1,0.5" splits at the first colon into the choice "name"
    // and the parts 0, 1 and 0.5.
    const int colon = value.indexOf(QLatin1Char(':'));
    const KvField* choice = choiceField(a);
    if (colon < 0 || !choice || !parseChoice(*choice, value.left(colon), s))
        return false;
    const QStringList parts = value.mid(colon + 1).split(QLatin1Char(','));
    int next = 0;
    for (const KvField& f : a.fields) {
        if (f.kind == KvFieldKind::Choice || f.option)
            continue;
        // next counts parts across fields, so a Triple uses up three of them and the following
        // field starts at the fourth. Values are stored as they are read: when a later part is
        // refused, s already holds the choice and the earlier numbers.
        for (int i = 0; i < f.count(); ++i, ++next) {
            if (next >= parts.size() || !parseOptionNumber(parts[next], f.range, f.number(s)[i]))
                return false;
        }
    }
    // Parts left over are an error too, so "name:1,2,3,4" fails for a group of three numbers. An
    // empty tail still splits into one empty part, and is refused.
    return next == parts.size();
}

// Gives the value part of an option as one string; a Triple becomes its three numbers joined by
// commas, the form parseGroup splits again.
QString fieldText(const KvField& f, const KvLayerSettings& s)
{
    if (f.kind == KvFieldKind::Text)
        return f.textOf(s);
    if (f.kind == KvFieldKind::Choice)
        return choiceName(*f.choices, f.choiceOf(s));
    QStringList numbers;
    for (int i = 0; i < f.count(); ++i)
        numbers << lookNumberText(f.numberAt(s, i));
    return numbers.join(QLatin1Char(','));
}

// The group must have a Choice that is not an option of its own, as the result of choiceField is
// used without a test. The numbers are joined in field order, the order parseGroup reads them in.
QString groupValue(const KvAdjustment& a, const KvLayerSettings& s)
{
    QStringList numbers;
    for (const KvField& f : a.fields) {
        if (f.kind != KvFieldKind::Choice && !f.option)
            numbers << fieldText(f, s);
    }
    return fieldText(*choiceField(a), s) + QLatin1Char(':') + numbers.join(QLatin1Char(','));
}

QString fieldsUsage(const KvAdjustment& a)
{
    QStringList parts;
    for (const KvField& f : a.fields) {
        const bool choice = f.kind == KvFieldKind::Choice;
        parts << optionOf(f.key) + QLatin1Char(' ')
                + (choice ? choiceNames(*f.choices) : QLatin1String(f.metavar));
    }
    if (const KvField* n = firstNumberField(a))
        parts << rangeText(n->range);
    return QStringLiteral("  ") + parts.join(QStringLiteral("   ")) + QLatin1Char('\n');
}

// The option of a field of its own: a field without a group, or one that
// its group's option leaves out.
QString fieldOption(const KvAdjustment& a, const KvField& f)
{
    if (f.option)
        return optionOf(f.option);
    // An empty string marks a field that is set through its group's option; adjustmentOptionNames
    // leaves such fields out.
    return a.lookGroup ? QString() : optionOf(f.key);
}

// expected is written only when the value is refused, and the setting only when it is accepted.
bool parseField(const KvField& f, const QString& value, KvLayerSettings& s, QString& expected)
{
    if (f.kind == KvFieldKind::Text) {
        if (f.acceptsText(value)) {
            *f.text(s) = value;
            return true;
        }
        expected = QLatin1String(f.textExpected);
        return false;
    }
    if (f.kind == KvFieldKind::Choice) {
        if (lookUpChoice(*f.choices, value, *f.choice(s)))
            return true;
        expected = choiceNames(*f.choices);
        return false;
    }
    if (parseOptionNumber(value, f.range, *f.number(s)))
        return true;
    expected = QStringLiteral("a number from %1").arg(rangeText(f.range));
    return false;
}

// The help line of the options a group's option leaves out; {range} in
// the help stands for a number's range.
QString ownOptionsUsage(const KvAdjustment& a)
{
    QString usage;
    for (const KvField& f : a.fields) {
        if (!f.option)
            continue;
        const bool choice = f.kind == KvFieldKind::Choice;
        QString help = QLatin1String(f.optionHelp);
        if (f.isNumber())
            help.replace(QLatin1String("{range}"), rangeText(f.range));
        usage += QStringLiteral("  ") + optionOf(f.option) + QLatin1Char(' ')
            + (choice ? choiceNames(*f.choices) : QLatin1String(f.metavar)) + QStringLiteral("   ")
            + help + QLatin1Char('\n');
    }
    return usage;
}

} // namespace

QStringList adjustmentOptionNames()
{
    QStringList names;
    for (const KvAdjustment* a : adjustments()) {
        if (a->hasGroupOption())
            names << optionOf(a->lookGroup);
        for (const KvField& f : a->fields) {
            const QString option = fieldOption(*a, f);
            if (!option.isEmpty())
                names << option;
        }
    }
    return names;
}

// Walks the registry until an option matches, and that match decides the result, even when its
// value is refused. So two adjustments must not share an option: the later one would never be
// reached.
bool parseAdjustmentOption(const QString& option, const QString& value, KvLookLayer& layer,
                           QString& expected)
{
    for (const KvAdjustment* a : adjustments()) {
        if (a->hasGroupOption() && option == optionOf(a->lookGroup)) {
            // An adjustment with its own format also has a group option, so it must branch off
            // before parseGroup, which assumes a choice and numbers.
            if (a->ownFormat)
                return a->ownFormat->parseOption(value, layer, expected);
            if (parseGroup(*a, value, layer.settings))
                return true;
            expected = groupText(*a, a->optionExpected);
            return false;
        }
        for (const KvField& f : a->fields) {
            if (option == fieldOption(*a, f))
                return parseField(f, value, layer.settings, expected);
        }
    }
    expected = QStringLiteral("a layer option");
    return false;
}

QStringList adjustmentArguments(const KvLookLayer& layer)
{
    const KvLayerSettings& s = layer.settings;
    QStringList args;
    for (const KvAdjustment* a : adjustments()) {
        if (a->ownFormat) {
            const QString value = a->ownFormat->optionValue(layer);
            if (!value.isEmpty())
                args << optionOf(a->lookGroup) << value;
        } else if (a->lookGroup) {
            // The group's choice and numbers go out as one option, so a single changed field
            // writes all of them, defaults included. Fields with their own option do not count
            // here and are written one by one below.
            bool changed = false;
            for (const KvField& f : a->fields)
                changed = changed || (!f.option && !f.isDefault(s));
            if (changed)
                args << optionOf(a->lookGroup) << groupValue(*a, s);
            for (const KvField& f : a->fields) {
                if (f.option && !f.isDefault(s))
                    args << optionOf(f.option) << fieldText(f, s);
            }
        } else {
            for (const KvField& f : a->fields) {
                // args is empty only while nothing earlier in the registry has been written, so
                // this test depends on the order of the walk. A flagged field at its default is
                // written in that case, and left out once any option precedes it.
                if (!f.isDefault(s) || (f.has(KvFieldStartsChain) && args.isEmpty()))
                    args << optionOf(f.key) << fieldText(f, s);
            }
        }
    }
    return args;
}

QString adjustmentUsage()
{
    QString usage;
    for (const KvAdjustment* a : adjustments()) {
        // The own format is asked first because it would also pass the group test below. A group
        // whose fields are all separate options fails that test and gets only their lines.
        if (a->ownFormat)
            usage += a->ownFormat->usage();
        else if (a->hasGroupOption())
            usage += QStringLiteral("  ") + optionOf(a->lookGroup) + QLatin1Char(' ')
                + QLatin1String(a->optionForm) + QStringLiteral("   ")
                + groupText(*a, a->optionHelp) + QLatin1Char('\n') + ownOptionsUsage(*a);
        else if (a->lookGroup)
            usage += ownOptionsUsage(*a);
        else
            usage += fieldsUsage(*a);
    }
    return usage;
}

QString choiceNames(KvChoiceTable table)
{
    QStringList list;
    for (const KvChoice& c : table)
        list << QLatin1String(c.cliName);
    return list.join(QLatin1Char('|'));
}

QString rangeText(const KvFloatRange& range)
{
    return QStringLiteral("%1 to %2").arg(double(range.min)).arg(double(range.max));
}

bool parseOptionNumber(const QString& text, const KvFloatRange& range, float& value)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || !range.contains(v))
        return false;
    value = float(v);
    return true;
}

// id is left as it was when the name is not in the table, so a caller can pass the setting itself.
bool lookUpChoice(KvChoiceTable table, const QString& text, int& id)
{
    if (const KvChoice* c = table.byName(text.toUtf8().constData())) {
        id = c->id;
        return true;
    }
    return false;
}

QString choiceName(KvChoiceTable table, int id)
{
    const KvChoice* c = table.byId(id);
    return c ? QLatin1String(c->cliName) : QString::number(id);
}
