// KvLook: every setting of a Render Editor that shapes its result, as a
// preset ("look") that the editor and kvedit both read and write as a
// small JSON document. A look names no image: the images come from the
// album or from the command line.
#pragma once

#include "editing/filtersettings.h"
#include "editing/layersettings.h"
#include "imaging/blend.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

struct KvLookLayer
{
    KvLayerSettings settings;
    // The options of the chosen filter.
    KvFilterSettings filter;

    bool operator==(const KvLookLayer& o) const
    {
        return settings == o.settings && filter == o.filter;
    }
    bool operator!=(const KvLookLayer& o) const { return !(*this == o); }
};

struct KvLook
{
    static constexpr const char* formatName = "render-editor-look";
    static constexpr int formatVersion = 1;

    // A layer without settings is shown as loaded: its stage chain never
    // runs, as in an editor that has not touched it since the image came in.
    std::optional<KvLookLayer> primary;
    std::optional<KvLookLayer> secondary;
    KvBlendSettings blend;
    int activeLayer = 0;

    bool operator==(const KvLook& other) const;
    bool operator!=(const KvLook& other) const { return !(*this == other); }
};

// The shortest decimal text that reads back as exactly this float, so that
// looks and command lines carry the editor's values to the bit.
QString lookNumberText(float value);
// That text's number as a look stores it.
QJsonValue lookNumber(float value);

QByteArray lookToJson(const KvLook& look);
// Refuses, with a one-line message naming the key: text that is not JSON,
// another format or version, an unknown key, a value of the wrong kind or
// outside the range its control offers. Missing keys take the editor's
// defaults.
bool lookFromJson(const QByteArray& json, KvLook& look, QString& error);

bool readLookFile(const QString& path, KvLook& look, QString& error);
// Written in full or not at all.
bool writeLookFile(const QString& path, const KvLook& look, QString& error);
