// The scrolling view of the Results and Compare pages: the host's image view
// under the editor's own class name.
#pragma once

#include "kvcore/kvimageview.h"

class KvLayerResultView : public KvImageView
{
    Q_OBJECT
public:
    KvLayerResultView(QWidget* parent, const QString& name,
                      Qt::WindowFlags flags = Qt::WindowFlags());
};
