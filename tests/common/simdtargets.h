// The targets a lane test walks through a kernel's table: one data row per
// vector target; a row whose target the processor lacks, or for which the
// kernel has no entry of its own, is skipped with the reason.
#pragma once

#include "imaging/kerneltable.h"

#include <QtTest>

Q_DECLARE_METATYPE(KvSimdTarget)

inline constexpr KvSimdTarget kVectorTargets[] = {KvSimdTarget::Sse2, KvSimdTarget::Avx2,
                                                  KvSimdTarget::Avx512, KvSimdTarget::Avx512Vbmi};

// A data column "target" with one row per vector target.
inline void addSimdTargetRows()
{
    QTest::addColumn<KvSimdTarget>("target");
    for (KvSimdTarget target : kVectorTargets)
        QTest::newRow(simdTargetName(target)) << target;
}

// Why target cannot be tested with table here, or empty when it can.
template <typename Fn> QString skipReason(const KvKernelTable<Fn>& table, KvSimdTarget target)
{
    if (!simdTargetSupported(target))
        return QStringLiteral("the processor lacks %1").arg(simdTargetName(target));
    if (!table.hasOwn(target))
        return QStringLiteral("the kernel has no %1 entry of its own").arg(simdTargetName(target));
    return QString();
}

// In a test function: skips unless target runs table's own entry here, and
// says in the log which target runs.
#define KV_RUN_TARGET(table, target)                                                               \
    do {                                                                                           \
        const QString kvSkip = skipReason(table, target);                                          \
        if (!kvSkip.isEmpty())                                                                     \
            QSKIP(qPrintable(kvSkip));                                                             \
        qInfo("target %s runs", simdTargetName(target));                                           \
    } while (false)
