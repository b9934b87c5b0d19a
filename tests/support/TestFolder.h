#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

// A folder of the running test's own, <temp>/<prefix>-<pid>-<test name>: no other test process
// (CTest runs the cases side by side) uses it. Not made here: a case may want it missing.
inline std::filesystem::path TestFolderPath(const std::string& prefix) {
    return std::filesystem::temp_directory_path() /
           (prefix + "-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
}

// The running test's folder, made afresh: empty, whatever an earlier run left in it.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    const std::filesystem::path folder = TestFolderPath(prefix);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace testing_support
