// KvReviewViewer: the frame buffer's review, scopes and OpenColorIO views.
#include "host/reviewviewer.h"

#include "host/framebuffer.h"
#include "host/framereview.h"
#include "host/frameviewbar.h"
#include "host/scopespanel.h"
#include "kvcore/kvactionmgr.h"
#include "kvcore/kvapp.h"
#include "kvcore/kvdisplayview.h"
#include "kvcore/kvmainwindow.h"
#include "ocio/displaymapping.h"
#include "ocio/ocioconfig.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

// Builds the review and the scopes panel around the frame buffer, then wires them so that later
// pictures and display changes arrive by signal. What is already there when this runs has to be
// fetched by hand.
KvReviewViewer::KvReviewViewer(KvMainWindow* window, KvFrameBuffer* frameBuffer, QObject* parent)
    : QObject(parent), m_window(window), m_frameBuffer(frameBuffer)
{
    m_review = new KvFrameReview(frameBuffer, this);

    m_scopes = new KvScopesPanel(window);
    m_scopes->setObjectName(QStringLiteral("KvScopesPanel"));
    window->addDockWidget(Qt::RightDockWidgetArea, m_scopes);
    m_scopes->hide(); // until asked for: a hidden panel does no counting
    connect(frameBuffer, &KvFrameBuffer::displayedImageChanged, m_scopes, &KvScopesPanel::setImage);
    connect(m_scopes, &KvScopesPanel::clipOverlayChanged, frameBuffer, &KvFrameBuffer::setOverlay);
    // The signal tells only of later changes, so the current picture is handed over once here. The
    // panel is still hidden, so it keeps the picture and counts it when first shown or asked.
    m_scopes->setImage(frameBuffer->image());

    if (KvDisplayView* display = kvApp ? kvApp->getDisplayView() : nullptr)
        connect(display, &KvDisplayView::changed, this, &KvReviewViewer::followOcioConfig);
    followOcioConfig();
    addToMenus();
}

KvReviewViewer::~KvReviewViewer() = default;

void KvReviewViewer::addToMenus()
{
    KvActionMgr* actions = m_window->getActionMgr();
    if (!actions)
        return;
    m_review->addToMenu(actions);
    if (QMenu* view = actions->findMenu(tr("&View"), true)) {
        view->addSeparator();
        // The same QAction sits in this menu, on the panel's button and on the window, so its
        // checked state agrees wherever it is toggled.
        view->addAction(m_scopes->clipAction());
        // Its key works wherever the focus is in the window.
        m_window->addAction(m_scopes->clipAction());
        QAction* ocio = view->addAction(tr("OpenColorIO Config..."));
        ocio->setObjectName(QStringLiteral("KvHostOcioConfigAction"));
        ocio->setStatusTip(tr("Choose the OpenColorIO config whose displays and views the "
                              "frame buffer offers; without one, $OCIO names it"));
        connect(ocio, &QAction::triggered, this, &KvReviewViewer::chooseOcioConfig);
    }
    if (QMenu* windows = actions->findMenu(tr("&Window"), true)) {
        // The dock's own action: Qt keeps its check mark in step with the panel's visibility, also
        // when the panel is closed by its title bar.
        QAction* toggle = m_scopes->toggleViewAction();
        toggle->setObjectName(QStringLiteral("KvHostScopesAction"));
        windows->addAction(toggle);
    }
}

// Runs once from the constructor and again on each changed() of the display view. Without an
// application or a display view it asks for the config of an empty path.
void KvReviewViewer::followOcioConfig()
{
    KvDisplayView* display = kvApp ? kvApp->getDisplayView() : nullptr;
    QString problem;
    std::shared_ptr<const KvOcioConfig> config = kvSharedOcioConfig(
        display ? display->ocioConfigPath() : QString(), &problem);
    // An outcome equal to the last one ends here, so the warning is not repeated and the view bar
    // is not refilled. Configs are compared by pointer: another object counts as a change even if
    // its contents are the same.
    if (config == m_config && problem == m_configProblem)
        return;
    m_config = config;
    m_configProblem = problem;
    if (!problem.isEmpty()) {
        // The built-in views stay.
        qWarning("%s", qPrintable(problem));
        if (m_window->statusBar())
            m_window->statusBar()->showMessage(problem);
    }
    // One pair for each view of each display: two displays with three views each give six entries.
    // Without a config the list stays empty, and passing it on withdraws the views of the former
    // config.
    QList<QPair<QString, QString>> views;
    if (config) {
        for (const QString& d : config->displays())
            for (const QString& v : config->views(d))
                views << qMakePair(d, v);
    }
    m_frameBuffer->viewBar()->setOcioViews(views);
    // An empty function replaces the former one, which would otherwise go on holding and applying
    // the old config.
    if (!config)
        return m_frameBuffer->setOcioApply({});
    // The config is captured by value as a shared pointer, so it lives as long as the function
    // does, even after m_config has moved on to another one.
    m_frameBuffer->setOcioApply(
        [config](const KvFloatPixels& pixels, const KvViewSettings& settings, QImage& target) {
            return config->apply(pixels, settings, target, nullptr);
        });
}

// Loads nothing itself: it hands the chosen path to the display view, whose changed() signal leads
// to followOcioConfig().
void KvReviewViewer::chooseOcioConfig()
{
    KvDisplayView* display = kvApp ? kvApp->getDisplayView() : nullptr;
    if (!display)
        return;
    const QString current = display->ocioConfigPath();
    const QString path = QFileDialog::getOpenFileName(
        m_window, tr("OpenColorIO Config"),
        current.isEmpty() ? QString() : QFileInfo(current).path(),
        tr("OpenColorIO configs (*.ocio);;All files (*)"));
    // A cancelled dialog returns an empty path, which leaves the present setting alone.
    if (!path.isEmpty())
        display->setOcioConfigPath(path);
}
