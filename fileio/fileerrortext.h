// Plain-language texts for the reasons a file cannot be read or written.
#pragma once

#include <QString>

// The text for an errno value: "permission denied", "is a directory" and
// "no such file" for the usual reasons a file cannot be opened, the system's
// own text otherwise ("No space left on device").
QString kvFileErrorText(int errnum);
