/*
 * Keeps one process-wide opener for web addresses and supplies two kinds: one that records what it
 * is given and, outside Emscripten builds, one that starts a separate program. Callers reach the
 * installed opener through Current, and Install swaps it. Both Open methods check the address with
 * IsSafe before doing anything with it. The program starter also remembers its child processes,
 * which a later Open or the destructor collects.
 */
#include "AddressOpener.h"

#include "Log.h"

#if !defined(__EMSCRIPTEN__)
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;
#endif

namespace engine {
namespace {

std::unique_ptr<AddressOpener>& Installed() {
    static std::unique_ptr<AddressOpener> opener = std::make_unique<NotingAddressOpener>();
    return opener;
}

}  // namespace

AddressOpener& AddressOpener::Current() {
    return *Installed();
}

void AddressOpener::Install(std::unique_ptr<AddressOpener> opener) {
    // Null becomes a fresh noting opener, so Current always has something to dereference. The
    // previous opener is destroyed here, so a reference taken earlier from Current must not be
    // kept across this call.
    Installed() = opener ? std::move(opener) : std::make_unique<NotingAddressOpener>();
}

void AddressOpener::Reset() {
    Install(nullptr);
}

bool AddressOpener::IsSafe(const std::string& address) {
    if (address.empty() || address.front() == '-')
        return false;
    // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and count as control
    // characters.
    for (unsigned char c : address) {
        if (c <= ' ' || c == 0x7f)
            return false;
    }
    return true;
}

bool NotingAddressOpener::Open(const std::string& address) {
    if (!IsSafe(address)) {
        Log::Error("Refused to open the address \"" + address + "\"");
        return false;
    }
    Log::Info("Address to open: " + address);
    opened_.push_back(address);
    return true;
}

#if !defined(__EMSCRIPTEN__)

DesktopAddressOpener::DesktopAddressOpener(std::string program) : program_(std::move(program)) {}

DesktopAddressOpener::~DesktopAddressOpener() {
    ReapFinished();
}

bool DesktopAddressOpener::Open(const std::string& address) {
    ReapFinished();
    if (!IsSafe(address)) {
        Log::Error("Refused to open the address \"" + address + "\"");
        return false;
    }
    // An argument list, never a command line: nothing in the address is read by a shell.
    std::string program = program_;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number itself instead of setting errno. Zero means only that the child was
    // started, not that the address was opened.
    const int failed = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (failed != 0) {
        Log::Error("Could not start " + program_ + " to open " + address + ": " + std::strerror(failed));
        return false;
    }
    Log::Info("Opening " + address + " with " + program_);
    running_.push_back(pid);
    return true;
}

// With WNOHANG, waitpid gives 0 while a child still runs, so its id stays listed and nothing
// blocks. An ended child gives its id and an error gives -1; both drop the entry.
void DesktopAddressOpener::ReapFinished() {
    // The opener program hands the address to the browser and ends; collect it so it leaves no
    // zombie behind.
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                   running_.end());
}

#endif

}  // namespace engine
