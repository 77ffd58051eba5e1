// The widgets of the filters, put in place for a program with a user
// interface: every filter's options panel and the message box for the
// filters' messages. Without this call filters build no panels and report
// on stderr.
#pragma once

// Safe to call more than once.
void kvInstallFilterWidgets();
