// KvImageFilterColorNegate: Invert Colors. Red, green and blue invert, alpha stays.
#pragma once

#include "filters/imagefiltercolor.h"

class KvImageFilterColorNegate : public KvImageFilterColor
{
    Q_OBJECT
public:
    explicit KvImageFilterColorNegate(const QString& name);

    void applyFilter(const QImage* src, QImage* dst, int option) override;
};
