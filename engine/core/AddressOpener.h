#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Hands a web or store address to the system, which opens it in the browser or the store app.
// Each target installs its own: the desktop starts the desktop's opener program, the browser opens
// a new tab; what is there when nothing was installed (headless runs, tests) only notes the
// address. Addresses are never passed through a shell.
class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    // False (with a log line) when the address was refused or could not be handed on.
    virtual bool Open(const std::string& address) = 0;

    static AddressOpener& Current();
    static void Install(std::unique_ptr<AddressOpener> opener);
    // Back to a fresh NotingAddressOpener.
    static void Reset();

    // An address an opener may pass on: not empty, no spaces or control characters, and not
    // starting with '-' (which an opener program would read as an option).
    static bool IsSafe(const std::string& address);
};

// Opens nothing: notes each address (and logs it), for headless runs and tests.
class NotingAddressOpener : public AddressOpener {
public:
    bool Open(const std::string& address) override;
    const std::vector<std::string>& Opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

// The desktop's opener program ("xdg-open"), started with the address as its one argument.
class DesktopAddressOpener : public AddressOpener {
public:
    explicit DesktopAddressOpener(std::string program = "xdg-open");
    ~DesktopAddressOpener() override;
    bool Open(const std::string& address) override;

private:
    void ReapFinished();

    std::string program_;
    std::vector<int> running_;
};

}  // namespace engine
