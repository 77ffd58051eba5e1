// KvReviewViewer: what makes the frame buffer the review viewer, around it
// in the main window: the album's history and the A/B (KvFrameReview), the
// Scopes dock with its clipping marks drawn over the picture, and the
// OpenColorIO displays and views of the config the host's preference (or
// $OCIO) names, offered in the view bar.
#pragma once

#include <QObject>

#include <memory>

class KvFrameBuffer;
class KvFrameReview;
class KvMainWindow;
class KvOcioConfig;
class KvScopesPanel;

class KvReviewViewer : public QObject
{
    Q_OBJECT
public:
    KvReviewViewer(KvMainWindow* window, KvFrameBuffer* frameBuffer, QObject* parent = nullptr);
    ~KvReviewViewer() override;

    KvFrameReview* review() const { return m_review; }
    KvScopesPanel* scopes() const { return m_scopes; }
    // The config whose views the view bar offers; null for none.
    const std::shared_ptr<const KvOcioConfig>& ocioConfig() const { return m_config; }

private:
    void addToMenus();
    // Loads the config the display settings name, when it is another one.
    void followOcioConfig();
    void chooseOcioConfig();

    KvMainWindow* m_window;
    KvFrameBuffer* m_frameBuffer;
    KvFrameReview* m_review = nullptr;
    KvScopesPanel* m_scopes = nullptr;
    std::shared_ptr<const KvOcioConfig> m_config;
    QString m_configProblem;
};
