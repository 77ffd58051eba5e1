// The table after a sequence benchmark run: time and size per frame of
// every case, and the ratios the goals are stated in.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// What a case gave, for the table after the run.
struct Outcome
{
    // At 0 or below, findOutcome reports the case as not run even when its entry exists, which
    // also keeps this value usable as a divisor.
    double secondsPerFrame = 0;
    double bytesPerFrame = 0;
};
// The map is built on the first call and handed out by reference, so what is stored through one
// call is seen by the next.
std::map<std::string, Outcome>& outcomes()
{
    static std::map<std::string, Outcome> map;
    return map;
}

// One case's figures, or nothing when it did not run.
inline const Outcome* findOutcome(const std::string& key)
{
    // Using find rather than [] keeps a lookup from adding an empty entry. The pointer given out
    // stays valid while its entry is in the map, even when others are added.
    const auto it = outcomes().find(key);
    return it == outcomes().end() || it->second.secondsPerFrame <= 0 ? nullptr : &it->second;
}

// 0.0123 seconds gives "12.3". The text is copied into the returned string before the local buffer
// goes away.
inline std::string msCell(const Outcome* o)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", o ? o->secondsPerFrame * 1e3 : 0.0);
    return o ? text : "-";
}

inline std::string mbCell(const Outcome* o)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", o ? o->bytesPerFrame / 1e6 : 0.0);
    return o ? text : "-";
}

// The dash depends on b alone, which guards the division: 3 over 2 gives "1.50", 3 over 0 gives
// "-", and 0 over 2 gives "0.00".
inline std::string ratioCell(double a, double b)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", b > 0 ? a / b : 0.0);
    return b > 0 ? text : "-";
}

// The frames-per-second speed-up of the cases "<frame>/kvedit/<name>N" for
// each --jobs count N, against one job, over a run of `runFrames` frames.
inline void printSpeedUps(const std::vector<std::string>& frames, const std::vector<int>& jobs,
                          const std::string& name, int runFrames)
{
    std::printf("\n### kvedit --jobs N --threads 1 on N pinned cores, %d frames: frames per "
                "second speed-up\n\n| frame |",
                runFrames);
    for (int j : jobs)
        std::printf(" %d |", j);
    // The rule row needs one column for the frame and one for each job count, as in the heading
    // row, or Markdown does not read it as a table.
    std::printf("\n|---|");
    for (size_t i = 0; i < jobs.size(); ++i)
        std::printf("---|");
    std::printf("\n");
    for (const std::string& f : frames) {
        // The one-job case is the baseline of the whole row, so without it every cell is a dash.
        // With the name "contrast/jobs:" the key ends in "/kvedit/contrast/jobs:1".
        const Outcome* one = findOutcome(f + "/kvedit/" + name + "1");
        std::printf("| %s |", f.c_str());
        for (int j : jobs) {
            const Outcome* o = findOutcome(f + "/kvedit/" + name + std::to_string(j));
            if (!one || !o) {
                std::printf(" - |"); // a case left out by the filter
                continue;
            }
            // Times are divided the other way round from speeds: 0.4 s with one job and 0.1 s with
            // 8 give 4.00, and 4 / 8 gives "0.50 x cores", the share of a perfect speed-up.
            const double speedUp = one->secondsPerFrame / o->secondsPerFrame;
            std::printf(" %s (%s x cores) |", ratioCell(speedUp, 1).c_str(),
                        ratioCell(speedUp, j).c_str());
        }
        std::printf("\n");
    }
}

// `frames` are the "WxH/image" prefixes, `jobs` the --jobs counts run,
// `settings` the encoder settings; the speed-ups are over runs of
// `shortFrames` and of `shotFrames` frames.
inline void printSequenceTable(const std::vector<std::string>& frames, const std::vector<int>& jobs,
                               const std::vector<std::string>& settings, int shortFrames,
                               int shotFrames)
{
    std::printf("\n### One thread, one adjustment (--contrast 1.2; vips linear 1.2 0; "
                "ImageMagick -evaluate multiply 1.2)\n\n");
    std::printf("| frame | kvedit ms | vips ms | ImageMagick ms | kvedit / vips time | kvedit MB "
                "| vips MB | ImageMagick MB | vips MB, kvedit's picture | kvedit / vips size, "
                "same picture |\n|---|---|---|---|---|---|---|---|---|---|\n");
    for (const std::string& f : frames) {
        const Outcome* k = findOutcome(f + "/kvedit/contrast/jobs:1");
        const Outcome* v = findOutcome(f + "/vips/1thread");
        const Outcome* m = findOutcome(f + "/magick/1thread");
        // Looked up in the map directly because only the size counts here; findOutcome would drop
        // an entry that has a size but no time.
        const auto same = outcomes().find(f + "/vips/same-picture");
        const double sameBytes = same == outcomes().end() ? 0 : same->second.bytesPerFrame;
        char sameCell[32];
        std::snprintf(sameCell, sizeof sameCell, "%.2f", sameBytes / 1e6);
        // The ten cells follow the heading's order, so a new column has to be added to the
        // heading, the rule row and this format together.
        std::printf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", f.c_str(),
                    msCell(k).c_str(), msCell(v).c_str(), msCell(m).c_str(),
                    ratioCell(k ? k->secondsPerFrame : 0, v ? v->secondsPerFrame : 0).c_str(),
                    mbCell(k).c_str(), mbCell(v).c_str(), mbCell(m).c_str(),
                    sameBytes > 0 ? sameCell : "-",
                    ratioCell(k ? k->bytesPerFrame : 0, sameBytes).c_str());
    }
    std::printf("\n### All threads (kvedit --jobs one per core; vips and ImageMagick with "
                "their own threads, frame by frame), and the full look\n\n");
    std::printf("| frame | kvedit ms | vips ms | ImageMagick ms | full look, 1 thread ms "
                "| full look, all ms |\n|---|---|---|---|---|---|\n");
    for (const std::string& f : frames)
        std::printf("| %s | %s | %s | %s | %s | %s |\n", f.c_str(),
                    msCell(findOutcome(f + "/kvedit/contrast/all")).c_str(),
                    msCell(findOutcome(f + "/vips/all")).c_str(),
                    msCell(findOutcome(f + "/magick/all")).c_str(),
                    msCell(findOutcome(f + "/kvedit/look/jobs:1")).c_str(),
                    msCell(findOutcome(f + "/kvedit/look/all")).c_str());
    // The two tables differ in the keys they read; the frame count is only printed in the heading
    // and does not enter the ratios.
    printSpeedUps(frames, jobs, "contrast/jobs:", shortFrames);
    printSpeedUps(frames, jobs, "contrast/shot-jobs:", shotFrames);
    std::printf("\n### Fixed cost of a process (a 1 x 1 PNG, one core)\n\n| tool | ms |\n"
                "|---|---|\n");
    for (const char* tool : {"kvedit", "vips", "magick"})
        std::printf("| %s | %s |\n", tool,
                    msCell(findOutcome(std::string("startup/") + tool)).c_str());
    // The heading takes the size from the first frame's name, "1920x1080" from "1920x1080/render",
    // and leaves it blank when there are no frames. The temporary string behind c_str() lives
    // until printf returns.
    std::printf("\n### Encoder settings (%s, in this process, one thread)\n\n| setting | render ms "
                "| render MB | noise ms | noise MB |\n|---|---|---|---|---|\n",
                frames.empty() ? "" : frames.front().substr(0, frames.front().find('/')).c_str());
    for (const std::string& s : settings) {
        const Outcome* r = findOutcome("encode/" + s + "/render");
        const Outcome* n = findOutcome("encode/" + s + "/noise");
        std::printf("| %s | %s | %s | %s | %s |\n", s.c_str(), msCell(r).c_str(), mbCell(r).c_str(),
                    msCell(n).c_str(), mbCell(n).c_str());
    }
}
