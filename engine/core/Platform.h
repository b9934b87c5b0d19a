#pragma once

#include <memory>
#include <string>

namespace engine {

// How the network can be reached, as far as the device knows.
enum class NetworkReach { NotReachable, ViaCarrier, ViaLocalNetwork };
const char* NetworkReachName(NetworkReach reach);

// What the game asks of the system it runs on beyond the frame: whether the network can be
// reached, and quitting. Each target installs its own (the desktop window, the browser page);
// headless runs use HeadlessPlatform, which is also what is there when nothing was installed.
class Platform {
public:
    virtual ~Platform() = default;
    virtual NetworkReach Reachability() = 0;
    // Ends the app the way the target can: a window closes, a headless run stops; a page cannot
    // close itself, so the browser only says so.
    virtual void Quit() = 0;

    static Platform& Current();
    static void Install(std::unique_ptr<Platform> platform);
    // Back to a fresh HeadlessPlatform.
    static void Reset();
};

// No window and no network probe: the reachability is a setting, and Quit asks the headless loop
// to stop after the frame it is in.
class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(NetworkReach reach = NetworkReach::ViaLocalNetwork) : reach_(reach) {}
    NetworkReach Reachability() override { return reach_; }
    void SetReachability(NetworkReach reach) { reach_ = reach; }
    void Quit() override;
    bool QuitRequested() const { return quitRequested_; }

private:
    NetworkReach reach_;
    bool quitRequested_ = false;
};

// The desktop's view of the network: reachable through the local network when an interface other
// than loopback is up (and has an address), not reachable otherwise.
NetworkReach ReachabilityFromInterfaces();

}  // namespace engine
