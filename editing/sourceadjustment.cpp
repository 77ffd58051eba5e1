// The source mapping: how a float source (EXR, HDR) becomes the layer's
// 8-bit source image. One look object, "source", each field an option of
// its own; written only away from the defaults, so older looks keep their
// bytes. The layer maps its source itself, so there is no stage.
#include "editing/adjustment.h"
#include "editing/floatsource.h"
#include "editing/layersettings.h"

namespace {

const KvField kFields[] = {
    {"exposure", "Exposure", KvFieldKind::Number, KvSourceSettings::exposureRange, std::nullopt,
     [](KvLayerSettings& s) { return &s.source.exposure; }, nullptr, "STOPS",
     KvFieldLookOmitsDefault, nullptr, "exposure",
     "a float source's exposure in stops, {range} (0)"},
    {"gamma", "Gamma", KvFieldKind::Number, KvSourceSettings::gammaRange, std::nullopt,
     [](KvLayerSettings& s) { return &s.source.gamma; }, nullptr, "G", KvFieldLookOmitsDefault,
     nullptr, "display-gamma", "its display gamma after the view, {range} (1)"},
    {"view",
     "View",
     KvFieldKind::Text,
     {},
     std::nullopt,
     nullptr,
     nullptr,
     "NAME",
     KvFieldLookOmitsDefault,
     nullptr,
     "view",
     "srgb (the default), gamma2.2, linear, or ocio:DISPLAY/VIEW\n"
     "           with --ocio-config FILE or $OCIO",
     [](KvLayerSettings& s) { return &s.source.view; },
     kvIsSourceViewName,
     "srgb, gamma2.2, linear or ocio:DISPLAY/VIEW"},
    {"layer",
     "Layer",
     KvFieldKind::Text,
     {},
     std::nullopt,
     nullptr,
     nullptr,
     "NAME",
     KvFieldLookOmitsDefault,
     nullptr,
     "layer",
     "the layer of a multi-layer EXR (--list-layers shows them;\n"
     "           default: the one of plain R, G, B, A)",
     [](KvLayerSettings& s) { return &s.source.layer; }},
};

} // namespace

extern const KvAdjustment kSourceAdjustment{
    "source",
    "Source Mapping",
    "source",
    kFields,
    [](KvLayerSettings& s) { s.source = KvSourceSettings(); },
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    false,
};
