// KvSourceMappingPanel: the controls of the active layer's source mapping on
// the Image Source box: exposure and display gamma sliders, the view and
// the file's layer. Only a float source has a mapping; for any other the
// box is disabled.
#pragma once

#include <QGroupBox>
#include <QStringList>
#include <QVector>

class KvFloatSlider;
class KvIdMenu;
class QAction;
class QLabel;
struct KvLayerSettings;

class KvSourceMappingPanel : public QGroupBox
{
    Q_OBJECT
public:
    explicit KvSourceMappingPanel(QWidget* parent);

    // The controls show settings' mapping; layers are the file's, "" the
    // default one. Nothing is reported while they are written.
    void showMapping(const KvLayerSettings& settings, const QStringList& layers, bool enabled);
    // Why the last mapping could not be shown; empty hides the line.
    void showProblem(const QString& problem);

    KvFloatSlider* slider(int index) const { return m_sliders.value(index); }
    KvIdMenu* viewMenu() const { return m_viewMenu; }
    KvIdMenu* layerMenu() const { return m_layerMenu; }
    QString viewText() const;
    QString layerText() const;
    QLabel* problemLine() const { return m_problem; }

signals:
    // index counts the mapping's numbers: 0 exposure, 1 display gamma.
    void numberChanged(int index, float value);
    // The view's command-line name, the layer's name ("" the default).
    void viewChosen(const QString& view);
    void layerChosen(const QString& layer);

private:
    // The OpenColorIO views of the host's config, after the built-in ones.
    void followOcioViews();

    QVector<KvFloatSlider*> m_sliders;
    KvIdMenu* m_viewMenu = nullptr;
    KvIdMenu* m_layerMenu = nullptr;
    QStringList m_layers;
    // "ocio:DISPLAY/VIEW" of the host's OpenColorIO config, in menu order
    // after the built-in views.
    QStringList m_ocioViews;
    QList<QAction*> m_ocioActions;
    QLabel* m_problem = nullptr;
    bool m_showing = false;
};
