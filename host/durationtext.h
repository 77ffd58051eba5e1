// The host writes spans of time as the album does; new code includes
// base/durationtext.h itself.
#pragma once

#include "base/durationtext.h"
