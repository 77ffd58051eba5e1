// One builder per filter class that has a panel of its own; the others
// inherit the default panel through KvImageFilter::buildOptionsWidget.
#include "filters/filterwidgets.h"

#include "filters/filtermessagebox.h"
#include "filters/filterpanelbuilder.h"
#include "filters/imagefiltercolorgray.h"
#include "filters/imagefiltercolorgraypanel.h"
#include "filters/imagefilterconvolveranged.h"
#include "filters/imagefilterconvolverangedpanel.h"
#include "filters/imagefilterpanel.h"

// Registers panel builders for the base filter class and for two classes that show choices, then
// the message box as reporter. The builders are plain function pointers, so they reach the choice
// texts through a static instead of a capture.
void kvInstallFilterWidgets(const KvFilterChoiceTexts& texts)
{
    static KvFilterChoiceTexts shown = texts;
    // The static's initialiser runs only on the first call; this assignment lets a later call
    // replace the texts.
    shown = texts;
    kvSetFilterPanelBuilder(&KvImageFilter::staticMetaObject, buildDefaultFilterPanel);
    kvSetFilterPanelBuilder(
        &KvImageFilterColorGray::staticMetaObject, [](KvImageFilter* filter, QWidget* parent) {
            return buildGrayModePanel(static_cast<KvImageFilterColorGray*>(filter), shown.grayModes,
                                      parent);
        });
    kvSetFilterPanelBuilder(
        &KvImageFilterConvolveRanged::staticMetaObject, [](KvImageFilter* filter, QWidget* parent) {
            return buildStrengthPanel(static_cast<KvImageFilterConvolveRanged*>(filter),
                                      shown.strengths, parent);
        });
    // Static because the reporter is installed by address and used after this call returns.
    static KvFilterMessageBox messageBox;
    KvFilterMessageReporter::install(&messageBox);
}
