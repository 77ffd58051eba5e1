// The standard filters, one row each in list order: the name a filter
// carries, the name the command line and the looks take, its kind and, for
// a convolution, its matrix. A new convolution filter is its matrix and a
// row here.
#pragma once

#include "base/choice.h"
#include "filters/standardfilters.h"
#include "filters/standardmatrices.h"

#include <QString>

class QObject;

// What a filter is decides which options it takes: a convolution its
// strength, Convert To Gray its mode, Invert Colors none.
enum class KvFilterKind { Convolution, Gray, Invert };

struct KvFilterRow
{
    KvChoice choice;
    KvFilterKind kind;
    const KvFilterMatrix* matrix = nullptr;
};

inline constexpr KvFilterRow kFilterRows[] = {
    {{KvFilterBlur, "Blur", "blur"}, KvFilterKind::Convolution, &kBlurMatrix},
    {{KvFilterSoften, "Soften", "soften"}, KvFilterKind::Convolution, &kSoftenMatrix},
    {{KvFilterSharpen, "Sharpen", "sharpen"}, KvFilterKind::Convolution, &kSharpenMatrix},
    {{KvFilterEdgeDetect, "Edge Detect", "edge-detect"},
     KvFilterKind::Convolution,
     &kEdgeDetectMatrix},
    {{KvFilterEmboss, "Emboss", "emboss"}, KvFilterKind::Convolution, &kEmbossMatrix},
    {{KvFilterConvertToGray, "Convert To Gray", "gray"}, KvFilterKind::Gray},
    {{KvFilterInvertColors, "Invert Colors", "invert"}, KvFilterKind::Invert},
};

// The row of the filter at pos, or null (no filter chosen).
const KvFilterRow* filterRow(int pos);
// The row whose command-line name is name, or null.
const KvFilterRow* filterRowNamed(const QString& name);
bool isConvolutionFilter(int pos);
// The command-line names of the filters of kind, joined by separator.
QString filterNames(KvFilterKind kind, QChar separator);

// Makes one filter per row, in order, connects every parmsChanged() to
// receiver's parmsChangedSlot (given as SLOT(name()); no connection when
// either is null) and appends them to list. Each call makes new objects, so
// the lists of two layers share nothing.
void createStandardFilters(KvImageFilterList& list, QObject* receiver,
                           const char* parmsChangedSlot);
