// The editor's reporter for filter messages: an information box on the
// host's dialog parent, with one OK button.
#pragma once

#include "filters/filtermessagereporter.h"

class KvFilterMessageBox final : public KvFilterMessageReporter
{
public:
    void report(const QString& title, const QString& text) override;
};
