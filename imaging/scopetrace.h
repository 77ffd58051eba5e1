// The traces the scopes draw, and the levels histogram type behind each.
#pragma once

#include "imaging/levels.h"

enum KvScopeTrace { ScopeRed, ScopeGreen, ScopeBlue, ScopeLuminance };
constexpr int kScopeTraces = 4;

constexpr int levelTypeOf(KvScopeTrace trace)
{
    switch (trace) {
    case ScopeRed:
        return LevelRed;
    case ScopeGreen:
        return LevelGreen;
    case ScopeBlue:
        return LevelBlue;
    case ScopeLuminance:
        break;
    }
    return LevelLuminance;
}
