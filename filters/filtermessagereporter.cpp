// The one installed reporter and the stderr fallback.
#include "filters/filtermessagereporter.h"

#include <QString>
#include <QtGlobal>

namespace {

// Sends each filter message to the reporter this pointer names, or to qWarning while it is null.
// The pointer does not own the reporter.
KvFilterMessageReporter* installedReporter = nullptr;

} // namespace

KvFilterMessageReporter::~KvFilterMessageReporter()
{
    // Destroying a reporter that was replaced earlier must leave its successor installed.
    if (installedReporter == this)
        installedReporter = nullptr;
}

KvFilterMessageReporter* KvFilterMessageReporter::installed()
{
    return installedReporter;
}

void KvFilterMessageReporter::install(KvFilterMessageReporter* reporter)
{
    installedReporter = reporter;
}

void kvReportFilterMessage(const QString& title, const QString& text)
{
    if (installedReporter)
        installedReporter->report(title, text);
    else
        qWarning("%s: %s", qUtf8Printable(title), qUtf8Printable(text));
}
