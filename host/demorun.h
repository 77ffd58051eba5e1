// KvDemoRun: the headless main job. Renders three test scenes, lets the
// album capture them, opens the Render Editor on the first with the second
// as Secondary and a Horizontal blend, and saves into a folder the result
// and screenshots of the album pane, of the main window (the last render in
// its frame buffer beside the album) and of the editor's Results and Compare
// pages. The host knows the plug-in's classes only by name, so it drives
// them through their meta-objects, as a script would.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class KvRenderCommands;
class QWidget;

class KvDemoRun : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSceneCount = 3;

    KvDemoRun(KvRenderCommands* commands, const QString& folder, QObject* parent = nullptr);

    // Starts the run; finished() follows.
    void start();
    // The files written so far, in order.
    QStringList writtenFiles() const { return m_written; }

signals:
    // 0 when every file was written; the reason is on the warning channel
    // otherwise.
    void finished(int status);

private:
    void rendersDone();
    bool editInRenderEditor();
    QWidget* findEditor() const;
    bool chooseHorizontalBlend(QWidget* editor);
    bool saveResult(QWidget* editor);
    bool saveScreenshot(QWidget* widget, const QString& name);
    bool showViewPage(QWidget* editor, const QString& title);
    void fail(const QString& reason);
    void succeed();

    KvRenderCommands* m_commands;
    QString m_folder;
    QPointer<QWidget> m_editor;
    QStringList m_written;
    int m_rendered = 0;
};
