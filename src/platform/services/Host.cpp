/*
 * Keeps the one installed host in a plain global pointer.
 */
#include "platform/services/Host.h"

namespace {
Host* g_host = nullptr;
}  // namespace

Host* Host::Current() {
    return g_host;
}

void Host::Install(Host* host) {
    g_host = host;
}
