// The icons kvhost gives, by object name, to the actions of the plug-ins it
// ships with. Install before loading plug-ins: actions take their icon when
// they are made.
#pragma once

class KvStyle;

void kvInstallHostTheme(KvStyle* style);
