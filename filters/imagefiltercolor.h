// KvImageFilterColor: base of the per-pixel colour filters.
#pragma once

#include "base/kvfloatcolor.h"
#include "filters/imagefilter.h"

class KvImageFilterColor : public KvImageFilter
{
    Q_OBJECT
public:
    explicit KvImageFilterColor(const QString& name);

    // Forwards to applyColor with the same arguments.
    void applyFilter(const QImage* src, QImage* dst, int option) override;
    // Maps every pixel through mapColor and writes it opaque; mapColor runs
    // on several threads at once, so it must depend on its arguments alone.
    virtual void applyColor(const QImage* src, QImage* dst, int option);
    // Copies in to out.
    virtual void mapColor(KvFloatColor in, KvFloatColor& out, int option);
};
