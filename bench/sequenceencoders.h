// The encoder settings of the sequence benchmark: what each PNG level,
// JPEG and WebP quality and TIFF compression gives in size and time on one
// frame, in this process.
#pragma once

#include "bench/sequencetable.h"
#include "fileio/imagefilewrite.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

// One encoder variant: format and options go to kvWriteImage, while name becomes the middle part
// of the outcome key.
struct Setting
{
    std::string name;
    QByteArray format;
    KvImageWriteOptions options;
};

// Built afresh on each call. main calls it again after the runs to name the table's rows, so the
// names must be the same every time.
inline std::vector<Setting> settings()
{
    std::vector<Setting> list;
    for (int level : {0, 1, 2, 3, 4, 6, 9}) {
        Setting s{"png:" + std::to_string(level), "png", {}};
        s.options.pngCompression = level;
        list.push_back(s);
    }
    for (const char* format : {"jpg", "webp"}) {
        for (int quality : {75, 95}) {
            Setting s{std::string(format) + ":" + std::to_string(quality), format, {}};
            s.options.quality = quality;
            list.push_back(s);
        }
    }
    for (const auto& tiff : {std::make_pair("none", KvImageWriteOptions::Tiff::None),
                             std::make_pair("lzw", KvImageWriteOptions::Tiff::Lzw),
                             std::make_pair("deflate", KvImageWriteOptions::Tiff::Deflate)}) {
        Setting s{std::string("tif:") + tiff.first, "tif", {}};
        s.options.tiffCompression = tiff.second;
        list.push_back(s);
    }
    return list;
}

inline void encode(benchmark::State& state, const Setting& setting, const QImage& frame,
                   const std::string& key)
{
    qint64 bytes = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        // A new array for each pass, so that its size is that of one encoded file.
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QString reason;
        if (!kvWriteImage(buffer, frame, setting.format, setting.options, reason)) {
            state.SkipWithError(qPrintable(reason));
            // Leaves before the outcome is stored, so a failed encode records no time or size.
            return;
        }
        bytes = data.size();
    }
    state.counters["bytes"] = double(bytes);
    // The library may call this function several times while it settles on an iteration count;
    // each call overwrites the entry, so the last one stands.
    Outcome& o = outcomes()[key];
    // The timer spans the whole loop, hence the division: 50 passes in 2 s give 0.04 s a frame.
    o.secondsPerFrame = double(timer.nsecsElapsed()) * 1e-9 / double(state.iterations());
    o.bytesPerFrame = double(bytes);
}

// "encode/SETTING/IMAGE" for each setting and each of `images`, named by `names`.
inline void registerEncoders(const std::vector<QImage>& images,
                             const std::vector<std::string>& names)
{
    for (const Setting& setting : settings()) {
        // names needs at least as many entries as images, since names[i] is not checked.
        for (size_t i = 0; i < images.size(); ++i) {
            const std::string key = "encode/" + setting.name + "/" + names[i];
            const QImage frame = images[i];
            // Captured by value because the lambda runs later, from RunSpecifiedBenchmarks, when
            // the list from settings() is gone. Copying the QImage only shares its pixels.
            benchmark::RegisterBenchmark(key.c_str(), [setting, frame, key](benchmark::State& s) {
                encode(s, setting, frame, key);
            })->Unit(benchmark::kMillisecond);
        }
    }
}
