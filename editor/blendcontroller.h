// KvBlendController: the Blend panel between the two sources: its reports
// written into the editor's blend settings, and the panel brought in line
// with them.
#pragma once

#include <QObject>

class KvBlendPanel;
class KvEditorSession;
class QWidget;

class KvBlendController : public QObject
{
    Q_OBJECT
public:
    explicit KvBlendController(KvEditorSession& session);

    QWidget* buildPanel(QWidget* parent);

    // `source` is the object whose signal asked for the change, or null: a
    // menu of the editor's names its button with the choice, a slider that
    // crossed the other edge is set back.
    void setType(int type, const QObject* source);
    void setStrength(float strength);
    void setStart(float start, QObject* source);
    void setEnd(float end, QObject* source);
    void setAlignH(int align, const QObject* source);
    void setAlignV(int align, const QObject* source);
    // The same from a source that offers its value: a float slider's value,
    // or any object's Qt property "value".
    void setTypeFromSource(const QObject* source);
    void setStrengthFromSource(const QObject* source);

    // The panel's controls show the session's blend settings.
    void syncControls();

    KvBlendPanel* panel() const { return m_panel; }

private:
    void showChosenItemOnButton(int id, const QObject* source);
    // Start or End, having crossed the other, takes the other's value; the
    // slider that sent it is set back without a rebuild of its own.
    void setBackCrossedEdge(float& edge, float other, QObject* source);

    KvEditorSession& m_session;
    KvBlendPanel* m_panel = nullptr;
};
