// KvEditTextureDlgTest: the per-part accesses of a Render Editor in one
// object, with its session's state and layers, for tests that drive several
// parts at once.
#pragma once

#include "editing/editlayer.h"
#include "editor/editorsession.h"
#include "editor/edittexturedlg.h"
#include "tests/common/adjustmentsaccess.h"
#include "tests/common/sourcesaccess.h"
#include "tests/common/viewsaccess.h"

#include <QPushButton>

// Joins the three access classes by inheritance, so a test calls their getters on one object. The
// constructor takes the controllers, views and session from one editor, which keeps all parts on
// the same session. The getters here return live references, so changes made through them reach
// the editor itself.
class KvEditTextureDlgTest : public KvAdjustmentsAccess,
                             public KvViewsAccess,
                             public KvSourcesAccess
{
public:
    explicit KvEditTextureDlgTest(const KvEditTextureDlg& editor)
        : KvAdjustmentsAccess(editor.adjustments(), editor.blend()), KvViewsAccess(editor.views()),
          KvSourcesAccess(editor.sources(), editor.albumStrip(), editor.session()),
          session(editor.session())
    {
    }

    KvEditorState& state() { return session.state; }
    // Dereferenced unchecked, as in secondary(): the layer must be set before the call.
    KvEditLayer& primary() { return *session.state.primaryLayer; }
    KvEditLayer& secondary() { return *session.state.secondaryLayer; }
    KvEditLayer* activeEditLayer() { return session.activeEditLayer(); }
    void refreshActiveLayer() { session.refreshActiveLayer(); }
    KvImageFilterList& filterList0() { return session.filterList0; }
    KvImageFilterList& filterList1() { return session.filterList1; }

    // Finds the button through the menu's parent, and gives null when that parent is missing or
    // not a QPushButton.
    static QPushButton* buttonOf(QMenu* menu)
    {
        return qobject_cast<QPushButton*>(menu->parentWidget());
    }

private:
    KvEditorSession& session;
};
