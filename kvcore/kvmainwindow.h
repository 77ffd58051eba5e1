// KvMainWindow: the host's main window. Holds the pane manager (docked panes)
// and the action manager (menus and tool bars), runs the image file dialog
// and the overwrite question for the plug-ins, and asks whoever registered
// whether the window may close.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QVector>

#include <functional>

class KvActionMgr;
class KvPaneMgr;

class KvMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Answers the image dialog in place of a person: gets `open`, the file
    // (to be set to the chosen path) and the start path; returns true for
    // "accepted".
    using ImageDialogHandler = std::function<bool(bool open, QString& file, const QString& start)>;
    // Answers the overwrite question in place of a person: true means "write".
    using OverwriteHandler = std::function<bool(const QString& file)>;

    explicit KvMainWindow(QWidget* parent = nullptr);
    ~KvMainWindow() override;

    KvPaneMgr* getPaneMgr() const { return m_paneMgr; }
    KvActionMgr* getActionMgr() const { return m_actionMgr; }

    // A file dialog listing the image formats Qt reads (`open`) or writes,
    // starting at the folder and name of `start`. True when accepted, with
    // the chosen path in `file`; a saved name without a writable image
    // extension gets ".png".
    bool doImageDialog(bool open, QString& file, QWidget* parent, const QString& start);
    // The same dialog for any kind of file: `title` and a name `filter` such
    // as "Looks (*.json);;All files (*)"; the name chosen is kept as it is.
    bool doFileDialog(bool open, QString& file, QWidget* parent, const QString& start,
                      const QString& title, const QString& filter);
    // True when `file` may be written: it does not exist, or the user agreed
    // to replace it.
    bool checkExistingFile(const QString& file);

    // For tests (and scripted runs): when set, doImageDialog, doFileDialog and
    // checkExistingFile ask these instead of showing a dialog. An empty
    // function returns to the real dialogs.
    void setImageDialogHandler(ImageDialogHandler handler)
    {
        m_imageDialogHandler = std::move(handler);
    }
    void setOverwriteHandler(OverwriteHandler handler) { m_overwriteHandler = std::move(handler); }

    // Asked before the window closes (and so before Quit): true lets it
    // close. A question may ask the user; it goes with `owner`.
    using CloseQuestion = std::function<bool()>;
    void addCloseQuestion(QObject* owner, CloseQuestion question);
    // Every question in the order they were added, up to the first that
    // says no; true when all agree.
    bool mayClose();

    // Puts the docks and tool bars back where the user left them; call
    // after the plug-ins' panes exist. The layout of a window that was shown
    // is saved when it closes or is destroyed.
    void restoreLayout();
    void saveLayout();

    // "Images (*.png *.jpg ...)" for the formats Qt reads or writes.
    static QString imageFileFilter(bool open);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void createStandardActions();

    KvPaneMgr* m_paneMgr = nullptr;
    KvActionMgr* m_actionMgr = nullptr;
    ImageDialogHandler m_imageDialogHandler;
    OverwriteHandler m_overwriteHandler;
    QVector<QPair<QPointer<QObject>, CloseQuestion>> m_closeQuestions;
    bool m_shown = false;
};
