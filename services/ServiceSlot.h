#pragma once

#include <memory>
#include <utility>

namespace services {

// The one installed service of kind `Service` that the game's callers use, and until one is
// installed a `Fallback` that quietly drops what it is given. `Service` has a Poll().
template <class Service, class Fallback>
class ServiceSlot {
public:
    static Service& Current() {
        static Fallback fallback;
        std::unique_ptr<Service>& installed = Installed();
        return installed ? *installed : static_cast<Service&>(fallback);
    }
    static void Install(std::unique_ptr<Service> service) { Installed() = std::move(service); }
    // Removes the installed service (it is destroyed); later calls reach the fallback.
    static void Uninstall() { Installed().reset(); }
    static bool IsInstalled() { return Installed() != nullptr; }
    // Calls the installed service's Poll.
    static void Poll() {
        if (Service* service = Installed().get())
            service->Poll();
    }

private:
    static std::unique_ptr<Service>& Installed() {
        static std::unique_ptr<Service> service;
        return service;
    }
};

}  // namespace services
