/*
 * Keeps the one platform object the game talks to, in a slot that Install replaces and Reset
 * empties. Current fills an empty slot with a HeadlessPlatform, so installing null has the same
 * effect as Reset. A reference taken from Current dies at the next Install or Reset and should not
 * be stored. The interface probe at the end stands apart and shares no state with the slot.
 */
#include "Platform.h"

#include "Log.h"

#if !defined(__EMSCRIPTEN__)
#include <ifaddrs.h>
#include <net/if.h>
#endif

namespace engine {
namespace {

std::unique_ptr<Platform>& Installed() {
    static std::unique_ptr<Platform> platform;
    return platform;
}

}  // namespace

const char* NetworkReachName(NetworkReach reach) {
    switch (reach) {
        case NetworkReach::NotReachable:
            return "not reachable";
        case NetworkReach::ViaCarrier:
            return "reachable through a carrier";
        case NetworkReach::ViaLocalNetwork:
            return "reachable through a local network";
    }
    // Reached for a value outside the enumeration, such as one cast from an integer.
    return "unknown";
}

Platform& Platform::Current() {
    if (!Installed())
        Installed() = std::make_unique<HeadlessPlatform>();
    return *Installed();
}

void Platform::Install(std::unique_ptr<Platform> platform) {
    Installed() = std::move(platform);
}

void Platform::Reset() {
    Installed().reset();
}

void HeadlessPlatform::Quit() {
    if (!quitRequested_)
        Log::Info("Quit: the headless run stops after this frame");
    quitRequested_ = true;
}

NetworkReach ReachabilityFromInterfaces() {
#if defined(__EMSCRIPTEN__)
    return NetworkReach::ViaLocalNetwork;
#else
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        Log::Error("The network interfaces could not be read; taking the network as not reachable");
        return NetworkReach::NotReachable;
    }
    bool up = false;
    for (const ifaddrs* entry = interfaces; entry && !up; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // getifaddrs may list an interface with a null ifa_addr; such an entry does not count.
        up = entry->ifa_addr && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
    return up ? NetworkReach::ViaLocalNetwork : NetworkReach::NotReachable;
#endif
}

}  // namespace engine
