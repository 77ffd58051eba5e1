// The standard filters and their matrices.
#include "filters/standardfilters.h"

#include "filters/convolvematrix.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/imagefiltercolornegate.h"
#include "filters/imagefilterconvolveranged.h"

namespace {

// A matrix as it lies on the image: rows dy -2 (top) to +2, columns dx -2 (left) to +2.
using ImageLayout = float[5][5];

struct StandardMatrix
{
    KvStandardFilterPos pos;
    ImageLayout layout;
    float divisor;
    float bias;
};

const StandardMatrix standardMatrices[] = {
    {KvFilterBlur,
     {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
     25,
     0},
    {KvFilterSoften,
     {{0, 0, 0, 0, 0}, {0, 11, 11, 11, 0}, {0, 11, 11, 11, 0}, {0, 11, 11, 11, 0}, {0, 0, 0, 0, 0}},
     99,
     0},
    {KvFilterSharpen,
     {{0, 0, 0, 0, 0}, {0, -1, -1, -1, 0}, {0, -1, 9, -1, 0}, {0, -1, -1, -1, 0}, {0, 0, 0, 0, 0}},
     1,
     0},
    {KvFilterEdgeDetect,
     {{0, 0, 0, 0, 0}, {0, -1, -1, -1, 0}, {0, -1, 8, -1, 0}, {0, -1, -1, -1, 0}, {0, 0, 0, 0, 0}},
     1,
     0},
    {KvFilterEmboss,
     {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, -1, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}},
     1,
     128},
};

// The menu text of the filter at pos, which is also its name.
QString filterName(int pos)
{
    return QString::fromLatin1(KvChoiceTable(kFilterChoices).byId(pos)->menuText);
}

// The matrix record stores the horizontal offset as the major index.
KvConvolveMatrix* makeMatrix(const StandardMatrix& m)
{
    float weights[25];
    for (int dx = 0; dx < 5; ++dx)
        for (int dy = 0; dy < 5; ++dy)
            weights[dx * 5 + dy] = m.layout[dy][dx];
    return new KvConvolveMatrix(filterName(m.pos), QString(), weights, m.divisor, m.bias);
}

} // namespace

void createStandardFilters(KvImageFilterList& list, QObject* receiver, const char* parmsChangedSlot)
{
    KvImageFilterList made;
    for (const StandardMatrix& m : standardMatrices) {
        auto filter = std::make_unique<KvImageFilterConvolveRanged>(filterName(m.pos));
        filter->setMatrix(makeMatrix(m));
        made.push_back(std::move(filter));
    }
    made.push_back(std::make_unique<KvImageFilterColorGray>(filterName(KvFilterConvertToGray)));
    made.push_back(std::make_unique<KvImageFilterColorNegate>(filterName(KvFilterInvertColors)));

    for (std::unique_ptr<KvImageFilter>& filter : made) {
        if (receiver && parmsChangedSlot)
            QObject::connect(filter.get(), SIGNAL(parmsChanged()), receiver, parmsChangedSlot);
        list.push_back(std::move(filter));
    }
}

KvImageFilter* filterAtPosition(const KvImageFilterList& list, int pos)
{
    if (pos < 0 || pos >= int(list.size()))
        return nullptr;
    return list[size_t(pos)].get();
}
