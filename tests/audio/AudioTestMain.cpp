#include <gtest/gtest.h>

#include <cstdlib>

// The suite runs against OpenAL Soft's silent "null" output unless the caller picked an output (ctest
// picks the wave writer for the output tests), so a bare run works on machines without sound.
int main(int argc, char** argv) {
    if (std::getenv("ALSOFT_DRIVERS") == nullptr && std::getenv("ALSOFT_CONF") == nullptr) {
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
