/*
 * Holds the current host pointer; while it is null, calls reach g_absent.
 */
#include "host/host_bridge.h"

namespace hexpop {
namespace {
AbsentHost g_absent;
HostBridge* g_host = nullptr;
}  // namespace

HostBridge& hostBridge() { return g_host ? *g_host : g_absent; }
void setHostBridge(HostBridge* host) { g_host = host; }

}  // namespace hexpop
