// KvBusyCursor: the busy cursor for the life of a scope, however it is left.
#pragma once

#include "kvcore/kvapp.h"

class KvBusyCursor
{
public:
    KvBusyCursor() { KvApp::setBusyCursor(); }
    ~KvBusyCursor() { KvApp::clearBusyCursor(); }
    KvBusyCursor(const KvBusyCursor&) = delete;
    KvBusyCursor& operator=(const KvBusyCursor&) = delete;
};
