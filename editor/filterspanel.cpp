// KvFiltersPanel: the Filters page's controls.
#include "editor/filterspanel.h"

#include "editor/filterlistview.h"

#include <QHBoxLayout>
#include <QSpacerItem>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

KvFiltersPanel::KvFiltersPanel(QWidget* parent, const QStringList& filterNames) : QWidget(parent)
{
    const QString whatsThis = tr("<b>Filter List:</b><br>Select a filter from the list and any "
                                 "further options will be provided as "
                                 "appropriate to the filter.<br><br>The filter will be applied to "
                                 "the current Active image source.");
    setObjectName(QStringLiteral("KvEffectsWidget"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setWhatsThis(whatsThis);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(5);

    m_row = new QHBoxLayout();
    m_row->setSpacing(0);
    m_row->setAlignment(Qt::AlignTop);
    layout->addLayout(m_row);

    m_listView = new KvFilterListView(this, "", Qt::WindowFlags());
    m_listView->setFixedWidth(150);
    m_listView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Each row is appended, so row n is filter n, which itemAtPosition() relies on; column 1
    // carries n as text.
    for (int n = 0; n < filterNames.size(); ++n)
        new QTreeWidgetItem(m_listView,
                            {QStringLiteral("  ") + filterNames[n], QStringLiteral("%1").arg(n)});
    connect(m_listView, &KvFilterListView::selectedItemChanged, this,
            &KvFiltersPanel::filterChosen);
    m_listView->setWhatsThis(whatsThis);
    m_row->addWidget(m_listView);

    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));
}

void KvFiltersPanel::showFilterPos(int pos)
{
    // Clearing first makes the list forget the row it last reported. With row 2 already selected,
    // selecting it again would otherwise be skipped as unchanged, and filterChosen() would not
    // follow.
    if (QTreeWidgetItem* item = itemAtPosition(pos)) {
        m_listView->clearSelection();
        m_listView->setCurrentItem(nullptr);
        m_listView->setSelected(item, true);
        m_listView->setCurrentItem(item);
    } else {
        m_listView->clearSelection();
        // The list stays silent when its selection is only cleared, so the null choice is sent
        // from here.
        emit filterChosen(nullptr);
    }
}

void KvFiltersPanel::setOptionsPanel(QWidget* panel)
{
    // The old panel is deleted at once, before the new one goes in, so the caller must pass a
    // different object and drop pointers to the old one.
    if (m_optionsPanel) {
        m_row->removeWidget(m_optionsPanel);
        delete m_optionsPanel;
        m_optionsPanel = nullptr;
    }
    if (!panel)
        return;
    m_row->addWidget(panel);
    m_optionsPanel = panel;
    // A widget added to a parent that is already visible stays hidden until shown.
    panel->show();
}

QTreeWidgetItem* KvFiltersPanel::itemAtPosition(int pos) const
{
    // topLevelItem() gives null past the end as well: with 5 rows, both -1 and 5 lead
    // showFilterPos() to clear the choice.
    if (pos < 0)
        return nullptr;
    return m_listView->topLevelItem(pos);
}
