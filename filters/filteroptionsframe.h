// The frame every filter options panel shares: a widget named after the
// filter, a vertical layout and a titled group with its button ids.
#pragma once

#include <Qt>

class QButtonGroup;
class QGroupBox;
class QString;
class QVBoxLayout;
class QWidget;

struct KvFilterOptionsFrame
{
    QWidget* widget = nullptr; // "<name>OptsWgt", returned to the caller
    QVBoxLayout* layout = nullptr; // margin 0, spacing 0
    QGroupBox* group = nullptr; // "<name> Options"; the caller adds it to layout last
    QVBoxLayout* groupLayout = nullptr;
    QButtonGroup* buttons = nullptr; // ids of the radio buttons in the group
};

KvFilterOptionsFrame buildFilterOptionsFrame(const QString& filterName, QWidget* parent,
                                             Qt::Alignment layoutAlignment);
