// Each stage beside OpenCV's nearest equivalent on the same pixels, on one
// thread and on all threads, at 2048 x 2048 and 4096 x 4096, on noise and on
// a render-like image; then a table of ratios: stage / memcpy of the image,
// stage / OpenCV, and the speed-up on more threads. (bench_entries sets each
// row kernel's targets side by side.)
#include "bench/benchimages.h"
#include "bench/peerimages.h"
#include "bench/ratioreporter.h"
#include "editing/composition.h"
#include "editing/editlayer.h"
#include "editing/filtertable.h"
#include "engine/parallelrows.h"
#include "engine/zoom.h"
#include "filters/convolvematrix.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/imagefilterconvolvebase.h"
#include "imaging/blend.h"
#include "imaging/coloradjust.h"
#include "imaging/histogramdata.h"
#include "imaging/levels.h"
#include "imaging/orientation.h"
#include "imaging/simdtarget.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

namespace {

// Work buffers a stage writes, allocated once per case.
struct Work
{
    // Starts as a copy of the first image, so stages can rely on its size and format. The matrices
    // start empty; OpenCV allocates them on the first pass and keeps the buffer while size and
    // type stay the same.
    QImage out;
    cv::Mat m1, m2, m3;
};

using Stage = std::function<void(const Images&, Work&)>;

struct Case
{
    // Part of the key under which a timing is registered and later looked up for the table, so it
    // must be unique among the cases.
    std::string name;
    Stage ours;
    Stage peer; // empty: no equivalent
};

KvImageFilterList& filters()
{
    // Kept for the whole run, because the refresh layers are given filters out of this list and
    // the stages look them up again on each call.
    static KvImageFilterList list = [] {
        KvImageFilterList l;
        createStandardFilters(l, nullptr, nullptr);
        return l;
    }();
    return list;
}

// The filter's matrix as an OpenCV kernel: 3 x 3 when the outer ring is all
// zero (those taps cost us nothing either), else 5 x 5.
cv::Mat kernelOf(int pos)
{
    // The cast is unchecked: pos must be the position of a convolution filter. The only caller,
    // cases(), passes the five from blur to emboss.
    auto* filter = static_cast<KvImageFilterConvolveBase*>(filterAtPosition(filters(), pos));
    const KvConvolveMatrix* m = filter->getMatrix();
    bool ring = false;
    for (int dx = 0; dx < 5; ++dx)
        for (int dy = 0; dy < 5; ++dy)
            if ((dx == 0 || dx == 4 || dy == 0 || dy == 4) && m->weights[dx * 5 + dy] != 0.0f)
                ring = true;
    const int n = ring ? 5 : 3;
    const int off = ring ? 0 : 1;
    cv::Mat k(n, n, CV_32F);
    // The weights are stored column by column (dx * 5 + dy) while OpenCV addresses row first, so
    // the indices swap here. With n = 3 and off = 1, k(0, 2) reads weights[3 * 5 + 1], which is
    // weights[16], and the centre k(1, 1) reads weights[12]. Dividing by the divisor here is
    // needed because filter2D applies no divisor of its own.
    for (int dy = 0; dy < n; ++dy)
        for (int dx = 0; dx < n; ++dx)
            k.at<float>(dy, dx) = m->weights[(dx + off) * 5 + (dy + off)] / float(m->divisor);
    return k;
}

// One table lookup per channel, in the order blue, green, red, alpha. Blue is scaled by 9/10,
// green kept, red scaled by 12/10 and capped: 200 becomes 180, 200 and 240, while red 220 would
// give 264 and is held at 255. Without the cap the cast to uchar would wrap. Alpha becomes 255 for
// every input.
void lutPeer(const Images& im, Work& w)
{
    static const cv::Mat lut = [] {
        cv::Mat l(1, 256, CV_8UC4);
        for (int i = 0; i < 256; ++i)
            l.at<cv::Vec4b>(0, i) = cv::Vec4b(uchar(i * 9 / 10), uchar(i),
                                              uchar(qMin(255, i * 12 / 10)), 255);
        return l;
    }();
    cv::LUT(im.matA, lut, w.m1);
}

// Converts to HSV and back, with a table step between the two when lut is set. The FULL variants
// spread hue over the whole byte range. The HSV image has three channels, so the table must have
// three as well; the final argument 4 asks for a four-channel result again.
void hsvRoundTripPeer(const Images& im, Work& w, bool lut)
{
    cv::cvtColor(im.matA, w.m1, cv::COLOR_BGR2HSV_FULL);
    if (lut) {
        // Hue and saturation pass unchanged; value is scaled by 12/10 and capped at 255, so 100
        // becomes 120 and 220 becomes 255.
        static const cv::Mat table = [] {
            cv::Mat l(1, 256, CV_8UC3);
            for (int i = 0; i < 256; ++i)
                l.at<cv::Vec3b>(0, i) = cv::Vec3b(uchar(i), uchar(i),
                                                  uchar(qMin(255, i * 12 / 10)));
            return l;
        }();
        cv::LUT(w.m1, table, w.m2);
        cv::cvtColor(w.m2, w.m3, cv::COLOR_HSV2BGR_FULL, 4);
    } else {
        cv::cvtColor(w.m1, w.m3, cv::COLOR_HSV2BGR_FULL, 4);
    }
}

// With luminance set, the picture is first reduced to one gray channel in m1 and that is counted;
// otherwise channel 0 of the original is counted directly. The counts land in m2.
void histogramPeer(const Images& im, Work& w, bool luminance)
{
    const cv::Mat* src = &im.matA;
    int channel = 0;
    if (luminance) {
        cv::cvtColor(im.matA, w.m1, cv::COLOR_BGRA2GRAY);
        src = &w.m1;
    }
    const int bins = 256;
    // The upper bound of a calcHist range is exclusive, so 256 is needed for the value 255 to be
    // counted; 256 bins then hold one byte value each.
    const float range[] = {0.0f, 256.0f};
    const float* ranges[] = {range};
    cv::calcHist(src, 1, &channel, cv::Mat(), w.m2, 1, &bins, ranges);
}

// The layer set up for one of the two refreshes the targets name.
struct Refresh
{
    KvEditLayer layer;
    // Never given an image here; it only fills the second layer argument of composeLayers.
    KvEditLayer other;
    float contrast = 1.2f;
};

void setUpRefresh(Refresh& r, const Images& im, bool hsv)
{
    r.layer.setImage(im.a);
    r.layer.setColorType(hsv ? 1 : 0);
    r.layer.setColorValues(1.1f, 1.0f, 0.9f);
    if (hsv)
        r.layer.setFilter(filterAtPosition(filters(), KvFilterSharpen), KvFilterSharpen);
    else
        r.layer.setLevelMin(0.05f);
}

// Sets up one Refresh per image pair and colour mode on first use, then returns the same one with
// the contrast its last move left. The key holds the address of the Images, so a pair must stay
// alive at the same address for as long as the cache is used.
Refresh& refreshFor(const Images& im, bool hsv)
{
    static std::map<std::pair<const Images*, bool>, std::unique_ptr<Refresh>> cache;
    std::unique_ptr<Refresh>& r = cache[{&im, hsv}];
    if (!r) {
        r = std::make_unique<Refresh>();
        setUpRefresh(*r, im, hsv);
    }
    return *r;
}

// One slider move and the composition that shows it.
QImage runRefresh(Refresh& r, bool hsv)
{
    // Alternates between two values so that no two successive passes carry the same contrast; the
    // first call moves from 1.2 to 1.3. The exact float comparison works because the field is only
    // ever assigned these two literals.
    r.contrast = r.contrast == 1.2f ? 1.3f : 1.2f;
    if (!hsv)
        r.layer.setBrightValues(r.contrast, 1.1f, 1.3f);
    else
        r.layer.setColorValues(r.contrast, 1.0f, 0.9f);
    // Has to come after the setter and before composeLayers, so that the composition is timed on a
    // layer that has taken in the new contrast.
    r.layer.applyAdjustments();
    return composeLayers(r.layer, r.other, 0, KvBlendSettings(), QSize()).image;
}

// Builds the list that main walks twice, once to register timings and once to print rows, so its
// order is also the order of the table. Loop values are captured by copy because the stages run
// long after these loops have ended.
std::vector<Case> cases()
{
    std::vector<Case> all;
    all.push_back({"colour rgb",
                   [](const Images& im, Work& w) { colorAdjust(im.a, w.out, 0, 1.2f, 0.9f, 1.1f); },
                   lutPeer});
    all.push_back({"colour hsv",
                   [](const Images& im, Work& w) { colorAdjust(im.a, w.out, 1, 1.2f, 0.9f, 1.1f); },
                   [](const Images& im, Work& w) { hsvRoundTripPeer(im, w, false); }});
    all.push_back({"brightness",
                   [](const Images& im, Work& w) { brightAdjust(im.a, w.out, 1.5f, 1.2f, 0.25f); },
                   [](const Images& im, Work& w) { hsvRoundTripPeer(im, w, true); }});
    const std::pair<const char*, int> levelTypes[] = {{"levels value", LevelValue},
                                                      {"levels average", LevelRgbAverage},
                                                      {"levels luminance", LevelLuminance}};
    for (const auto& t : levelTypes) {
        const int type = t.second;
        all.push_back({t.first,
                       [type](const Images& im, Work& w) {
                           // All turns of this loop share one closure type and therefore these
                           // three statics. That works because histogramOf fills source for the
                           // current type before levelsAdjust reads it.
                           static KvHistogramData source, levels, display;
                           histogramOf(im.a, type, source);
                           // levelsAdjust changes its image in place, so the original pixels are
                           // put back first; otherwise each pass would adjust the result of the
                           // one before. The byte count fits because w.out began as a copy of
                           // im.a.
                           std::memcpy(w.out.bits(), im.a.constBits(), size_t(im.a.sizeInBytes()));
                           levelsAdjust(w.out, type, 0.1f, 0.4f, 0.9f, source, levels, display);
                       },
                       [](const Images& im, Work& w) {
                           // The lookup does not read this copy; it is made so that both sides of
                           // the comparison carry the cost of one.
                           std::memcpy(w.out.bits(), im.a.constBits(), size_t(im.a.sizeInBytes()));
                           lutPeer(im, w);
                       }});
    }
    const std::pair<const char*, int> histogramTypes[] = {{"histogram value", LevelValue},
                                                          {"histogram luminance", LevelLuminance}};
    for (const auto& t : histogramTypes) {
        const int type = t.second;
        const bool luminance = type == LevelLuminance;
        all.push_back(
            {t.first,
             [type](const Images& im, Work&) {
                 KvHistogramData h;
                 histogramOf(im.a, type, h);
                 // Handing a result to the library keeps the compiler from dropping the histogram
                 // work as unused.
                 benchmark::DoNotOptimize(h.maxCount());
             },
             [luminance](const Images& im, Work& w) { histogramPeer(im, w, luminance); }});
    }
    const std::pair<const char*, int> filterCases[] = {{"blur", KvFilterBlur},
                                                       {"soften", KvFilterSoften},
                                                       {"sharpen", KvFilterSharpen},
                                                       {"edge detect", KvFilterEdgeDetect},
                                                       {"emboss", KvFilterEmboss}};
    for (const auto& f : filterCases) {
        const int pos = f.second;
        all.push_back({f.first,
                       [pos](const Images& im, Work& w) {
                           filterAtPosition(filters(), pos)->applyFilter(&im.a, &w.out, 0);
                       },
                       // Each filter its own kernel (a static here would be
                       // shared by every filter's case).
                       [kernel = kernelOf(pos)](const Images& im, Work& w) {
                           // A depth of -1 keeps bytes as output, the anchor (-1, -1) means the
                           // kernel's centre, and the replicated border repeats edge pixels for
                           // taps that fall outside the picture.
                           cv::filter2D(im.matA, w.m1, -1, kernel, cv::Point(-1, -1), 0.0,
                                        cv::BORDER_REPLICATE);
                       }});
    }
    all.push_back(
        {"gray",
         [](const Images& im, Work& w) {
             filterAtPosition(filters(), KvFilterConvertToGray)->applyFilter(&im.a, &w.out, 0);
         },
         [](const Images& im, Work& w) { cv::cvtColor(im.matA, w.m1, cv::COLOR_BGRA2GRAY); }});
    all.push_back(
        {"invert",
         [](const Images& im, Work& w) {
             filterAtPosition(filters(), KvFilterInvertColors)->applyFilter(&im.a, &w.out, 0);
         },
         [](const Images& im, Work& w) { cv::bitwise_not(im.matA, w.m1); }});
    all.push_back(
        {"rotate 90", [](const Images& im, Work& w) { orient(im.a, w.out, 0, 1); },
         [](const Images& im, Work& w) { cv::rotate(im.matA, w.m1, cv::ROTATE_90_CLOCKWISE); }});
    // Each pair is a flip direction and a number of rotation steps, passed to orient in that
    // order.
    const std::pair<const char*, std::pair<int, int>> rowOrientations[] = {
        {"flip horizontal", {1, 0}}, {"rotate 180", {0, 2}}};
    for (const auto& o : rowOrientations) {
        const int flip = o.second.first;
        const int turn = o.second.second;
        all.push_back({o.first,
                       [flip, turn](const Images& im, Work& w) { orient(im.a, w.out, flip, turn); },
                       [flip](const Images& im, Work& w) {
                           // Only the flip value is looked at: 1 mirrors left to right, anything
                           // else is taken as the half turn. A further entry in rowOrientations
                           // would need its own branch here.
                           if (flip == 1)
                               cv::flip(im.matA, w.m1, 1);
                           else
                               cv::rotate(im.matA, w.m1, cv::ROTATE_180);
                       }});
    }
    // The views zoom the composed image, which is RGB32.
    all.push_back({"zoom 150 %",
                   [](const Images& im, Work&) {
                       const QImage& rgb = rgbOf(im);
                       benchmark::DoNotOptimize(
                           zoomScaled(rgb, rgb.width() * 3 / 2, rgb.height() * 3 / 2).constBits());
                   },
                   [](const Images& im, Work& w) {
                       // The empty size makes OpenCV derive the target from the two factors: 2048
                       // becomes 3072, the same as width * 3 / 2 on our side.
                       cv::resize(im.matA, w.m1, cv::Size(), 1.5, 1.5, cv::INTER_NEAREST);
                   }});
    // The Fit of a half-size Secondary to the Primary's size.
    all.push_back({"smooth fit scaling (2x)",
                   [](const Images& im, Work&) {
                       KvBlendSettings fit;
                       fit.alignH = BlendFitHorizontal;
                       fit.alignV = BlendFitVertical;
                       const HalfSize& half = halfOf(im);
                       benchmark::DoNotOptimize(
                           fitSecondary(half.image, im.a.width(), im.a.height(), fit).constBits());
                   },
                   [](const Images& im, Work& w) {
                       // Here the target size is given and the factors are 0, which tells OpenCV
                       // to compute them from the two sizes.
                       cv::resize(halfOf(im).mat, w.m1, im.matA.size(), 0, 0, cv::INTER_LINEAR);
                   }});
    all.push_back({"restore alpha", [](const Images& im, Work& w) { restoreAlpha(im.b, w.out); },
                   [](const Images& im, Work& w) {
                       const int fromTo[] = {3, 3};
                       // mixChannels writes into an existing matrix and does not allocate one, so
                       // the target has to be a full four-channel image beforehand. The pair {3,
                       // 3} then replaces only its alpha with that of the second image.
                       w.m1 = im.matA.clone();
                       cv::mixChannels(&im.matB, 1, &w.m1, 1, fromTo, 1);
                   }});
    const std::pair<const char*, int> blendCases[] = {{"blend multiply", BlendMultiply},
                                                      {"blend add", BlendAdd},
                                                      {"blend subtract", BlendSubtract},
                                                      {"blend overlay", BlendOverlay}};
    for (const auto& b : blendCases) {
        const int type = b.second;
        all.push_back({b.first,
                       [type](const Images& im, Work& w) {
                           KvBlendSettings s;
                           s.type = type;
                           // The same 0.7 appears as a weight in the OpenCV calls below; change
                           // them together.
                           s.strength = 0.7f;
                           blendImages(im.a, im.b, w.out, s);
                       },
                       [type](const Images& im, Work& w) {
                           // The factor 1 / 255 brings the product back into byte range: 200 and
                           // 100 give 78. Subtract takes 0.7 of the second image away, so 200 and
                           // 100 give 130, while 50 and 100 stop at 0. Add and overlay share one
                           // weighted mean, where 200 and 100 give 60 + 70 = 130; it stands for a
                           // similar amount of work, not for the same picture.
                           if (type == BlendMultiply)
                               cv::multiply(im.matA, im.matB, w.m1, 1.0 / 255.0);
                           else if (type == BlendSubtract) // a - s b, saturated
                               cv::addWeighted(im.matA, 1.0, im.matB, -0.7, 0.0, w.m1);
                           else
                               cv::addWeighted(im.matA, 0.3, im.matB, 0.7, 0.0, w.m1);
                       }});
    }
    // An empty Stage as the peer makes main register no OpenCV timing for this case.
    all.push_back({"refresh rgb+brightness+levels",
                   [](const Images& im, Work&) {
                       benchmark::DoNotOptimize(
                           runRefresh(refreshFor(im, false), false).constBits());
                   },
                   Stage()});
    all.push_back({"refresh hsv+sharpen",
                   [](const Images& im, Work&) {
                       benchmark::DoNotOptimize(runRefresh(refreshFor(im, true), true).constBits());
                   },
                   Stage()});
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    // Created before anything touches the images or filters. It also removes the arguments Qt
    // knows from argv, so the checks below see only what is left.
    QGuiApplication app(argc, argv);
    // scripts/bench times other tools on the very same pixels.
    if (argc == 3 && std::strcmp(argv[1], "--write-images") == 0) {
        const QString dir = QString::fromLocal8Bit(argv[2]);
        // The chain stops at the first picture that cannot be saved, and the exit code 1 tells the
        // calling script so. This mode ends before any timing is registered.
        const bool ok = imagesFor(2048, false).a.save(dir + QStringLiteral("/noise-a.png"))
            && imagesFor(2048, false).b.save(dir + QStringLiteral("/noise-b.png"))
            && imagesFor(2048, true).a.save(dir + QStringLiteral("/render-a.png"))
            && imagesFor(2048, true).b.save(dir + QStringLiteral("/render-b.png"));
        return ok ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);

    // Read before any case calls setThreadCount, so this is the default count and not one left
    // over from a timing.
    const int cores = threadCount();
    // Stays ascending and free of duplicates, since a repeated count would register the same name
    // twice: 4 cores give {1, 4}, 8 give {1, 8} and 16 give {1, 8, 16}. The table relies on the
    // last entry being the largest.
    std::vector<int> threadCounts = {1};
    if (cores >= 8 && cores != 8)
        threadCounts.push_back(8);
    if (cores > 1)
        threadCounts.push_back(cores);
    const bool small = qEnvironmentVariableIsSet("KV_BENCH_SIZE");
    const std::vector<int> sizes = small ? std::vector<int>{benchSize()}
                                         : std::vector<int>{2048, 4096};
    const std::vector<Case> all = cases();

    for (int size : sizes) {
        for (bool render : {false, true}) {
            benchmark::RegisterBenchmark(caseName("memcpy", "-", size, render, 1).c_str(),
                                         [size, render](benchmark::State& state) {
                                             // Fetched inside the benchmark function but ahead of
                                             // the timed loop, so a size that a filter on the
                                             // command line leaves out is not asked for here, and
                                             // obtaining the pictures is not timed.
                                             const Images& im = imagesFor(size, render);
                                             QImage out(im.a.size(), im.a.format());
                                             for (auto _ : state) {
                                                 std::memcpy(out.bits(), im.a.constBits(),
                                                             size_t(im.a.sizeInBytes()));
                                                 // Makes the compiler treat the written bytes as
                                                 // read, so the copy cannot be removed.
                                                 benchmark::ClobberMemory();
                                             }
                                         })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            for (const Case& c : all) {
                // Wraps a stage and a thread count into a function the library can call later. The
                // stage is captured by value, so the registered function does not depend on this
                // loop's variables.
                auto run = [size, render](const Stage& stage, int threads) {
                    return [stage, size, render, threads](benchmark::State& state) {
                        const Images& im = imagesFor(size, render);
                        Work w;
                        w.out = im.a.copy();
                        // Both libraries get the same count so that the two sides stay comparable.
                        // Afterwards only ours is put back to 0; OpenCV's is set again by each
                        // such case before its loop.
                        setThreadCount(threads);
                        cv::setNumThreads(threads);
                        for (auto _ : state) {
                            stage(im, w);
                            benchmark::ClobberMemory();
                        }
                        setThreadCount(0);
                    };
                };
                for (int threads : threadCounts) {
                    benchmark::RegisterBenchmark(
                        caseName("ours", c.name, size, render, threads).c_str(),
                        run(c.ours, threads))
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime();
                    if (c.peer)
                        benchmark::RegisterBenchmark(
                            caseName("opencv", c.name, size, render, threads).c_str(),
                            run(c.peer, threads))
                            ->Unit(benchmark::kMillisecond)
                            ->UseRealTime();
                }
            }
        }
    }

    // Must outlive the run, because the table below asks it for the collected medians.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // The largest count that was registered. On a single core this is 1, and the N columns then
    // repeat the one-thread figures.
    const int n = threadCounts.back();
    std::printf("\nRatios (%d cores; wall-clock medians of this run; lanes: %s)\n", cores,
                simdTargetName(bestSimdTarget()));
    std::printf("%-30s %5s %-6s | %8s %8s %8s | %8s %8s | %8s %8s\n", "stage", "size", "image",
                "1t/mcpy", "8t/mcpy", "Nt/mcpy", "1t/cv1", "Nt/cvN", "x on 8", "x on N");
    for (int size : sizes) {
        for (bool render : {false, true}) {
            // The baseline is per size and picture kind, and one-threaded, so the stage columns
            // for 1, 8 and N threads all divide by the same copy time.
            const double copy = reporter.median(caseName("memcpy", "-", size, render, 1));
            for (const Case& c : all) {
                // Rebuilds the name used at registration; a change to how names are formed has to
                // reach both places or the lookups find nothing.
                auto t = [&](const char* group, int threads) {
                    return reporter.median(caseName(group, c.name, size, render, threads));
                };
                const double one = t("ours", 1);
                // A stage without a positive one-thread time has nothing to compare with, so its
                // row is left out.
                if (one <= 0.0)
                    continue;
                // With fewer than 8 cores no 8-thread case was registered, so there is no
                // measurement behind this name.
                const double eight = t("ours", 8);
                // Within this loop body the name hides the case list of the same name.
                const double all = t("ours", n);
                // The first six ratios put the stage on top, so smaller is faster. The last two
                // put the one-thread time on top and show the gain: 40 ms on one thread and 10 ms
                // on all give 4.
                std::printf("%-30s %5d %-6s | %8s %8s %8s | %8s %8s | %8s %8s\n", c.name.c_str(),
                            size, render ? "render" : "noise", ratio(one, copy).c_str(),
                            ratio(eight, copy).c_str(), ratio(all, copy).c_str(),
                            ratio(one, t("opencv", 1)).c_str(), ratio(all, t("opencv", n)).c_str(),
                            ratio(one, eight).c_str(), ratio(one, all).c_str());
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}
