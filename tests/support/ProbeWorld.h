#pragma once

#include <string>
#include <vector>

#include "support/Probe.h"
#include "support/TestWorld.h"

namespace testing_support {

// A test world where templates may hold the Probe component, which notes its steps in journal_,
// and resources are found in the tests' fixture folder (TEST_FIXTURE_DIR, set by the suite).
class ProbeWorld : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        RegisterProbe(&journal_);
        engine::Resources::AddSearchFolder(TEST_FIXTURE_DIR);
    }

    std::vector<std::string> journal_;
};

}  // namespace testing_support
