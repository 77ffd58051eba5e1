// The cases a fuzz test makes of one seed file: cuts at header-sized and
// proportional lengths, flipped bytes (half of them in the header), header
// fields set to huge values, and repeated or inserted runs. The cut cases
// come first, in the order of kvFuzzCutLengths.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <initializer_list>
#include <set>

struct KvFuzzPlan
{
    std::initializer_list<int> fixedCuts; // lengths below the seed's size are used
    std::initializer_list<int> cutsFromEnd; // bytes taken off the end
    int headerBytes; // where half the flips and every huge field fall
    int flipCases;
    int hugeFieldCases;
    int fieldBytes; // the huge fields' width: all 0xFF, or 0x7F at highByte
    int highByte;
    int insertCases;
};

// The fixed cuts, a quarter, half and three quarters, and the cuts from the end.
inline std::set<int> kvFuzzCutLengths(int n, const KvFuzzPlan& plan)
{
    std::set<int> cuts;
    const auto add = [&](int cut) {
        if (cut >= 0 && cut < n)
            cuts.insert(cut);
    };
    for (int cut : plan.fixedCuts)
        add(cut);
    for (int cut : {n / 4, n / 2, 3 * n / 4})
        add(cut);
    for (int fromEnd : plan.cutsFromEnd)
        add(n - fromEnd);
    return cuts;
}

inline QList<QByteArray> kvFuzzCases(const QByteArray& seed, quint32 seedNumber,
                                     const KvFuzzPlan& plan)
{
    QList<QByteArray> cases;
    const int n = seed.size();
    for (int cut : kvFuzzCutLengths(n, plan))
        cases << seed.left(cut);
    QRandomGenerator random(seedNumber);
    const auto offset = [&](bool header) {
        return int(random.bounded(header ? std::min(n, plan.headerBytes) : n));
    };
    for (int i = 0; i < plan.flipCases; ++i) {
        QByteArray bytes = seed;
        const int flips = 1 + int(random.bounded(4));
        for (int f = 0; f < flips; ++f) {
            const int at = offset(i % 2 == 0);
            bytes[at] = char(bytes[at] ^ char(1 + random.bounded(255)));
        }
        cases << bytes;
    }
    for (int i = 0; i < plan.hugeFieldCases; ++i) {
        QByteArray bytes = seed;
        const int at = std::min(offset(true), n - plan.fieldBytes);
        for (int b = 0; b < plan.fieldBytes; ++b)
            bytes[at + b] = char(b == plan.highByte && i % 2 ? 0x7F : 0xFF);
        cases << bytes;
    }
    for (int i = 0; i < plan.insertCases; ++i) {
        QByteArray bytes = seed;
        const int at = offset(false);
        const int length = 1 + int(random.bounded(64));
        bytes.insert(at,
                     i % 2 ? seed.mid(at, length) : QByteArray(length, char(random.generate())));
        cases << bytes;
    }
    return cases;
}
