#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/FilePreferenceBackend.h"
#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "support/TestFolder.h"

namespace testing_support {

// A save folder of the test's own (made empty, removed at the end), the save file in it read and
// written byte for byte, preference stores opened on it, and captured log lines.
class SaveFolderFixture : public ::testing::Test {
protected:
    // `prefix` begins the folder's name.
    explicit SaveFolderFixture(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        engine::Log::SetEchoToStderr(false);
        dir_ = FreshTestFolder(prefix_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string FilePath() const { return (dir_ / "preferences.json").string(); }
    void WriteRaw(const std::string& text) const { std::ofstream(FilePath(), std::ios::binary) << text; }
    std::string ReadRaw(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::unique_ptr<engine::PreferenceStore> Open() {
        return std::make_unique<engine::PreferenceStore>(
            std::make_unique<engine::FilePreferenceBackend>(dir_.string()));
    }

    std::filesystem::path dir_;
    engine::LogCapture log_;

private:
    std::string prefix_;
};

}  // namespace testing_support
