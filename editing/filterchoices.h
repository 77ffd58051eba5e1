// The standard filters and their options as choices: the filter list's
// names, the convolution strengths and the Convert To Gray modes.
#pragma once

#include "filters/imagefiltercolorgray.h"
#include "filters/imagefilterconvolvebase.h"
#include "filters/standardfilters.h"
#include "imaging/choice.h"

// The editor's filter list, in list order.
inline constexpr KvChoice kFilterChoices[] = {
    {KvFilterBlur, "Blur", "blur"},
    {KvFilterSoften, "Soften", "soften"},
    {KvFilterSharpen, "Sharpen", "sharpen"},
    {KvFilterEdgeDetect, "Edge Detect", "edge-detect"},
    {KvFilterEmboss, "Emboss", "emboss"},
    {KvFilterConvertToGray, "Convert To Gray", "gray"},
    {KvFilterInvertColors, "Invert Colors", "invert"},
};

// The convolution filters' strength buttons; Custom takes a number instead.
inline constexpr KvChoice kStrengthChoices[] = {
    {KvImageFilterConvolveBase::Low, "Low (25%)", "low"},
    {KvImageFilterConvolveBase::Medium, "Medium (50%)", "medium"},
    {KvImageFilterConvolveBase::High, "High (75%)", "high"},
};

// The Convert To Gray mode buttons, in panel order.
inline constexpr KvChoice kGrayModeChoices[] = {
    {KvImageFilterColorGray::Gamma, "Gamma", "gamma"},
    {KvImageFilterColorGray::RgbAverage, "RGB Average", "average"},
    {KvImageFilterColorGray::RgbLow, "RGB Low/Black", "low"},
    {KvImageFilterColorGray::RgbHigh, "RGB High/White", "high"},
    {KvImageFilterColorGray::Hue, "Hue", "hue"},
    {KvImageFilterColorGray::Saturation, "Saturation", "saturation"},
    {KvImageFilterColorGray::Value, "Value", "value"},
};
