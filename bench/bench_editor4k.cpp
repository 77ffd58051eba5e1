// What a slider step costs in the Render Editor on a 3840 x 2160 render:
// from the slider's new value to the painted Results view (and whatever
// else the step marked for repainting: the histogram graph, the labels), at
// fit zoom and at 100 %, on the colour, brightness, levels and sharpen
// tabs. Beside each, the same step's kernels alone on a bare layer: the
// stage chain and, at fit zoom, the scaling to the view. The table after
// the runs gives the ratio step / kernels.
#include "bench/benchimages.h"
#include "bench/ratioreporter.h"
#include "editing/editlayer.h"
#include "editing/filtertable.h"
#include "engine/parallelrows.h"
#include "engine/zoom.h"
#include "filters/imagefilterconvolvebase.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvmainwindow.h"
#include "tests/common/editoraccess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// 3840 x 2160, or KV_BENCH_SIZE wide at 16:9 for the smoke run.
QSize renderSize()
{
    const bool sized = qEnvironmentVariableIsSet("KV_BENCH_SIZE");
    const int w = sized ? benchSize() : 3840;
    return QSize(w, std::max(1, w * 9 / 16));
}

QImage benchImage(bool render)
{
    const QSize size = renderSize();
    const int side = size.width();
    const QImage square = render ? benchRenderImage(side) : benchNoiseImage(11, true, side);
    return square.copy(0, (side - size.height()) / 2, size.width(), size.height());
}

// The Results view's contents: a full-HD screen's share of the editor.
const QSize kViewSize(1280, 720);

enum StepKind { ColourStep, BrightnessStep, LevelsStep, FilterStep, StepCount };

struct StepInfo
{
    const char* name;
    int tab; // the adjustment tab the slider is on
    float values[2]; // the slider swings between these
};

const StepInfo kSteps[StepCount] = {
    {"colour", 0, {1.2f, 1.3f}},
    {"brightness", 1, {1.2f, 1.3f}},
    {"levels", 3, {0.05f, 0.1f}},
    {"sharpen", 2, {0.4f, 0.6f}},
};

// The model's side of a step: the value set on a layer (and its sharpen
// filter), as the step's controller sets it.
void setModelValue(StepKind kind, KvEditLayer& layer, KvImageFilter* sharpen, float v)
{
    switch (kind) {
    case ColourStep: {
        const KvVec3 c = layer.colorValues();
        layer.setColorValues(v, c[1], c[2]);
        break;
    }
    case BrightnessStep: {
        const KvVec3 b = layer.brightValues();
        layer.setBrightValues(v, b[1], b[2]);
        break;
    }
    case LevelsStep:
        layer.setLevelMin(v);
        break;
    case FilterStep:
        qobject_cast<KvImageFilterConvolveBase*>(sharpen)->setCustomStrength(v);
        layer.reapplyAdjustments();
        break;
    default:
        break;
    }
}

// One host and one shown editor for the whole run, the render in its
// Primary layer.
class EditorRig
{
public:
    EditorRig()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("tmp"));
        // The host's data and settings stay in the run's own folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("data"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
        m_app = std::make_unique<KvApp>(m_dir.filePath(QStringLiteral("settings.ini")),
                                        m_dir.filePath(QStringLiteral("tmp")));
        m_app->getInterface()->resize(1920, 1200);
        editor = std::make_unique<KvEditTextureDlg>(m_app->getInterface(), -1);
        KvLayerResultView* results = view();
        const int frame = 2 * results->frameWidth();
        results->setFixedSize(kViewSize.width() + frame, kViewSize.height() + frame);
        editor->show();
        QCoreApplication::processEvents();
        const QSize shown = results->viewport()->size();
        if (shown != kViewSize)
            std::fprintf(stderr, "bench_editor4k: the Results view is %d x %d, not %d x %d\n",
                         shown.width(), shown.height(), kViewSize.width(), kViewSize.height());
    }
    ~EditorRig()
    {
        editor.reset();
        m_app.reset();
    }

    KvEditTextureDlgTest access() const { return KvEditTextureDlgTest(*editor); }
    KvLayerResultView* view() const { return access().resultsScrollView(); }

    void load(bool render)
    {
        if (m_loaded == int(render))
            return;
        access().loadLayer(0, benchImage(render));
        m_loaded = int(render);
        flush();
    }

    void showTab(StepKind kind)
    {
        KvEditTextureDlgTest a = access();
        a.adjustTabs()->setCurrentIndex(kSteps[kind].tab);
        if (kind == FilterStep && a.activeEditLayer()->filterPos() != KvFilterSharpen)
            editor->selFilterChanged(a.filterItem(KvFilterSharpen));
        flush();
    }

    KvFloatSlider* slider(StepKind kind) const
    {
        KvEditTextureDlgTest a = access();
        switch (kind) {
        case ColourStep:
            return a.colorSlider1();
        case BrightnessStep:
            return a.contrastSlider();
        case LevelsStep:
            return a.levelMinSlider();
        default:
            return a.filterOptions() ? a.filterOptions()->findChild<KvFloatSlider*>() : nullptr;
        }
    }

    void setZoom(bool fit)
    {
        KvEditTextureDlgTest a = access();
        KvEditorState& state = a.state();
        const float old = state.resultsZoom;
        state.fitRequest = fit;
        state.resultsZoom = fit ? old : 1.0f;
        a.displayResult(*state.resultImage, old);
        state.fitRequest = false;
        flush();
    }

    // The view painted now, then every other widget the step marked.
    void paint()
    {
        view()->viewport()->repaint();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<KvEditTextureDlg> editor;

private:
    static void flush()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<KvApp> m_app;
    int m_loaded = -1;
};

EditorRig& rig()
{
    static EditorRig* made = new EditorRig;
    return *made;
}

// One case of both benchmarks: a step at fit zoom or 100 %, on the render or
// the noise, on a number of threads.
struct Case
{
    std::string name(const char* group) const
    {
        return caseName(group, std::string(kSteps[kind].name) + (fit ? "-fit" : "-100"),
                        renderSize().width(), render, threads);
    }
    StepKind kind;
    bool fit;
    bool render;
    int threads;
};

void editorStep(benchmark::State& state, const Case& c)
{
    setThreadCount(c.threads);
    EditorRig& r = rig();
    r.load(c.render);
    r.showTab(c.kind);
    r.setZoom(c.fit);
    KvFloatSlider* slider = r.slider(c.kind);
    if (!slider) {
        state.SkipWithError("no slider on the tab");
        return;
    }
    // A step that leaves the picture as it was would time nothing.
    const QImage* shown = r.access().state().resultImage.get();
    slider->setValue(kSteps[c.kind].values[0]);
    const QImage before = *shown;
    slider->setValue(kSteps[c.kind].values[1]);
    if (*shown == before) {
        state.SkipWithError("the step changes nothing");
        return;
    }
    // The painting's share of the step: the view, the graph and the labels.
    QElapsedTimer clock;
    qint64 paintNs = 0;
    int i = 0;
    for (auto _ : state) {
        slider->setValue(kSteps[c.kind].values[i++ & 1]);
        clock.start();
        r.paint();
        paintNs += clock.nsecsElapsed();
    }
    state.counters["paint_ms"] = double(paintNs) / 1e6 / double(std::max(1, i));
    if (r.access().state().resultsZoom <= 0.0f)
        state.SkipWithError("nothing shown");
    setThreadCount(0);
}

void kernelsAlone(benchmark::State& state, const Case& c)
{
    setThreadCount(c.threads);
    KvImageFilterList filters;
    createStandardFilters(filters, nullptr, nullptr);
    const QImage image = benchImage(c.render);
    KvEditLayer layer(&image);
    layer.setFilter(c.kind == FilterStep ? filters[KvFilterSharpen].get() : nullptr,
                    c.kind == FilterStep ? int(KvFilterSharpen) : -1);
    // The fit rule: shrink into the view, never enlarge.
    const QSize box = kViewSize.boundedTo(image.size());
    const QSize fitted = image.size().scaled(box, Qt::KeepAspectRatio);
    int i = 0;
    for (auto _ : state) {
        setModelValue(c.kind, layer, filters[KvFilterSharpen].get(),
                      kSteps[c.kind].values[++i & 1]);
        const QImage& adjusted = *layer.applyAdjustments();
        if (c.fit)
            benchmark::DoNotOptimize(zoomScaled(adjusted, fitted.width(), fitted.height()));
    }
    setThreadCount(0);
}

// Each step beside its kernels, so both see the same load on the machine.
void registerCases()
{
    for (int kind = 0; kind < StepCount; ++kind)
        for (bool fit : {true, false})
            for (bool render : {true, false})
                for (int threads : {1, 8}) {
                    const Case c{StepKind(kind), fit, render, threads};
                    for (const char* group : {"step", "kernels"}) {
                        const bool step = group[0] == 's';
                        benchmark::RegisterBenchmark(c.name(group).c_str(),
                                                     step ? editorStep : kernelsAlone, c)
                            ->Unit(benchmark::kMillisecond)
                            ->UseRealTime();
                    }
                }
}

// Step and kernels side by side, by their names, as a Markdown table that
// scripts/bench copies into the benchmark page.
class StepReporter : public RatioReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto paint = run.counters.find("paint_ms");
            if (run.run_type == Run::RT_Iteration && paint != run.counters.end())
                paintMs[run.benchmark_name()] = paint->second.value;
        }
        RatioReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        RatioReporter::Finalize();
        std::printf("\n| step / zoom / width / image / threads | editor ms | kernels ms | ratio "
                    "| painting ms |\n|---|---|---|---|---|\n");
        for (const auto& entry : times) {
            const std::string& name = entry.first;
            if (name.compare(0, 5, "step/") != 0)
                continue;
            const std::string rest = name.substr(5);
            const double step = median(name);
            const double kernels = median("kernels/" + rest);
            std::printf("| %s | %.2f | %.2f | %s | %.2f |\n", rest.c_str(), step, kernels,
                        ratio(step, kernels).c_str(), paintMs[name + "/real_time"]);
        }
    }

private:
    std::map<std::string, double> paintMs;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                 : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("bench_editor4k"));
    registerCases();
    benchmark::Initialize(&argc, argv);
    StepReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    delete &rig();
    return 0;
}
