// What several imaging tests share: special floats, a warning counter and
// a source histogram over a span of bins.
#pragma once

#include "imaging/histogramdata.h"

#include <QtGlobal>

#include <limits>

inline const float kInf = std::numeric_limits<float>::infinity();
inline const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Counts warnings while alive: kernels must not log inside pixel loops.
class WarningCounter
{
public:
    WarningCounter()
    {
        s_count = 0;
        m_previous = qInstallMessageHandler(handler);
    }
    ~WarningCounter() { qInstallMessageHandler(m_previous); }
    int count() const { return s_count; }

private:
    static void handler(QtMsgType type, const QMessageLogContext&, const QString&)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            ++s_count;
    }
    static inline int s_count = 0;
    QtMessageHandler m_previous;
};

// A source histogram whose occupied bins run from lo to hi.
inline KvHistogramData histogramSpanning(int lo, int hi)
{
    KvHistogramData h;
    h.setBin(lo, 1.0f);
    h.setBin(hi, 1.0f);
    h.updateStats();
    return h;
}
