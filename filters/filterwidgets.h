// The widgets of the filters, put in place for a program with a user
// interface: every filter's options panel and the message box for the
// filters' messages. Without this call filters build no panels and report
// on stderr.
#pragma once

#include "base/choice.h"

// The texts the panels show for the filters' own choices; the editing model
// holds them.
struct KvFilterChoiceTexts
{
    KvChoiceTable strengths; // the convolution filters' presets
    KvChoiceTable grayModes; // Convert To Gray's modes
};

// Safe to call more than once; the tables must outlive the panels.
void kvInstallFilterWidgets(const KvFilterChoiceTexts& texts);
