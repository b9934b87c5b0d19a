// Handing addresses to the system: the desktop opener starts its program with the address as one
// argument (nothing read by a shell), unsafe addresses are refused, and the headless opener notes
// what it was asked.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/AddressOpener.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhenWritten(const fs::path& path) {
    for (int i = 0; i < 200 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AddressOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        dir_ = fs::temp_directory_path() / ("address-opener-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Stands in for xdg-open: writes its arguments, one per line, and touches nothing else.
        program_ = dir_ / "fake-opener";
        std::ofstream script(program_);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
               << (dir_ / "args").string() << "\"\n";
        script.close();
        fs::permissions(program_, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    fs::path program_;
    engine::LogCapture log_;
};

TEST_F(AddressOpenerTest, TheDesktopOpenerPassesTheAddressAsOneArgumentThatNoShellReads) {
    engine::DesktopAddressOpener opener(program_.string());
    const fs::path marker = dir_ / "injected";
    // Shell syntax that would run a command if the address ever reached a shell.
    const std::string address = "https://example.com/app?id=1;touch${IFS}" + marker.string() +
                                "&x=$(touch${IFS}" + marker.string() + ")`touch${IFS}" + marker.string() +
                                "`";
    ASSERT_TRUE(opener.Open(address));
    EXPECT_EQ(ReadWhenWritten(dir_ / "args"), address + "\n") << "exactly one argument, unchanged";
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(AddressOpenerTest, UnsafeAddressesAreRefusedAndNothingIsStarted) {
    engine::DesktopAddressOpener opener(program_.string());
    for (const std::string address : {"", "--help", "https://example.com/a b", "https://example.com/\nrm"}) {
        EXPECT_FALSE(opener.Open(address)) << address;
        EXPECT_FALSE(engine::AddressOpener::IsSafe(address)) << address;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(dir_ / "args"));
}

TEST_F(AddressOpenerTest, AMissingOpenerProgramIsReportedAsAFailure) {
    engine::DesktopAddressOpener opener((dir_ / "no-such-program").string());
    EXPECT_FALSE(opener.Open("https://example.com/"));
    EXPECT_GE(log_.CountHolding(engine::LogLevel::Error, "Could not start"), 1);
}

TEST_F(AddressOpenerTest, WithNothingInstalledAddressesAreNotedNotOpened) {
    engine::AddressOpener::Reset();
    auto* noting = dynamic_cast<engine::NotingAddressOpener*>(&engine::AddressOpener::Current());
    ASSERT_NE(noting, nullptr);
    EXPECT_TRUE(noting->Open("market://details?id=com.example"));
    EXPECT_FALSE(noting->Open("-x"));
    ASSERT_EQ(noting->Opened().size(), 1u);
    EXPECT_EQ(noting->Opened()[0], "market://details?id=com.example");
}

}  // namespace
