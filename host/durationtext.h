// The host writes spans of time as everything else does.
#pragma once

#include "base/durationtext.h"
