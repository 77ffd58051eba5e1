// The choices of the adjustments and of the blend: for each id, the text
// its control shows and the name the command line and the looks take. The
// kernels know only the ids.
#pragma once

#include "base/choice.h"
#include "editing/filtertable.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/imagefilterconvolvebase.h"
#include "imaging/blend.h"
#include "imaging/coloradjust.h"
#include "imaging/levels.h"
#include "imaging/orientation.h"

// The Color tab's display types.
inline constexpr KvChoice kColorTypeChoices[] = {
    {ColorRgb, "RGB", "rgb"},
    {ColorHsv, "HSV", "hsv"},
};

// The Levels tab's type menu; hue and luminance are not offered.
inline constexpr KvChoice kLevelTypeChoices[] = {
    {LevelValue, "Value", "value"},
    {LevelRed, "Red", "red", true},
    {LevelGreen, "Green", "green"},
    {LevelBlue, "Blue", "blue"},
    {LevelRgbAverage, "RGB Average", "average", true},
    {LevelRgbLow, "RGB Low", "low"},
    {LevelRgbHigh, "RGB High", "high"},
    {LevelSaturation, "Saturation", "saturation", true},
};

// The Levels tab's output range: the source histogram's own, or 0 to 1.
inline constexpr KvChoice kLevelsRangeChoices[] = {
    {LevelsSourceRange, "Source Range", "source"},
    {LevelsFullRange, "Full Range", "full"},
};

// The Orientation tab's two columns; a button's id is its entry's id.
inline constexpr KvChoice kFlipChoices[] = {
    {FlipNone, "None", "none"},
    {FlipHorizontal, "Horizontal", "horizontal"},
    {FlipVertical, "Vertical", "vertical"},
};
inline constexpr KvChoice kRotationChoices[] = {
    {Rotate0, "None", "0"},
    {Rotate90, "90 degrees", "90"},
    {Rotate180, "180 degrees", "180"},
    {Rotate270, "270 degrees", "270"},
};

// The Blend panel's type menu.
inline constexpr KvChoice kBlendTypeChoices[] = {
    {BlendNone, "None", "none"},
    {BlendHorizontal, "Horizontal", "horizontal", true},
    {BlendVertical, "Vertical", "vertical"},
    {BlendMultiply, "Multiply", "multiply", true},
    {BlendAdd, "Add", "add"},
    {BlendSubtract, "Subtract", "subtract"},
    {BlendAlpha, "Alpha", "alpha", true},
    {BlendOverlay, "Overlay", "overlay"},
};
inline constexpr KvChoice kBlendAlignHChoices[] = {
    {BlendAlignLeft, "Align Left", "left"},
    {BlendAlignHCenter, "Center Horizontal", "center"},
    {BlendAlignRight, "Align Right", "right"},
    {BlendFitHorizontal, "Fit Horizontal", "fit", true},
};
inline constexpr KvChoice kBlendAlignVChoices[] = {
    {BlendAlignTop, "Align Top", "top"},
    {BlendAlignVCenter, "Center Vertical", "center"},
    {BlendAlignBottom, "Align Bottom", "bottom"},
    {BlendFitVertical, "Fit Vertical", "fit", true},
};

// The named strength presets, in panel order; Custom takes a number instead.
inline constexpr KvChoice kStrengthChoices[] = {
    {KvImageFilterConvolveBase::Low, "Low (25%)", "low"},
    {KvImageFilterConvolveBase::Medium, "Medium (50%)", "medium"},
    {KvImageFilterConvolveBase::High, "High (75%)", "high"},
};

// Convert To Gray's modes, in panel order.
inline constexpr KvChoice kGrayModeChoices[] = {
    {KvImageFilterColorGray::Gamma, "Gamma", "gamma"},
    {KvImageFilterColorGray::RgbAverage, "RGB Average", "average"},
    {KvImageFilterColorGray::RgbLow, "RGB Low/Black", "low"},
    {KvImageFilterColorGray::RgbHigh, "RGB High/White", "high"},
    {KvImageFilterColorGray::Hue, "Hue", "hue"},
    {KvImageFilterColorGray::Saturation, "Saturation", "saturation"},
    {KvImageFilterColorGray::Value, "Value", "value"},
};
