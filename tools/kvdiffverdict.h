// What kvdiff concludes of two images, and the word its output gives it.
#pragma once

#include <QString>

enum class KvDiffVerdict { Identical, WithinLimits, Warning, Different };

// "identical", "within limits", "warning" or "different", as the JSON's
// "result"; the text's last line capitalises it.
inline QString kvDiffVerdictText(KvDiffVerdict verdict)
{
    switch (verdict) {
    case KvDiffVerdict::Identical:
        return QStringLiteral("identical");
    case KvDiffVerdict::WithinLimits:
        return QStringLiteral("within limits");
    case KvDiffVerdict::Warning:
        return QStringLiteral("warning");
    case KvDiffVerdict::Different:
        break;
    }
    return QStringLiteral("different");
}
