// The one way the editor makes a slider for a setting: its range and
// default come from the setting's range descriptor.
#pragma once

#include "base/floatrange.h"

class KvFloatSlider;
class QWidget;

// A clamped, text-editable percent slider over range, starting at value.
KvFloatSlider* createSettingSlider(QWidget* parent, const KvFloatRange& range, float value);
inline KvFloatSlider* createSettingSlider(QWidget* parent, const KvFloatRange& range)
{
    return createSettingSlider(parent, range, range.def);
}
