// Our JSON reader against nlohmann's parser on any text: whatever the reader reads, nlohmann reads
// too, into the very same tree (kinds and bits); the reader may decline only.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/JsonReader.h"
#include "tests/support/JsonDifference.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json ours;
    if (!engine::JsonReader::Read(text, ours)) {
        if (!ours.is_null()) {
            std::fprintf(stderr, "the reader declined but left a tree behind\n");
            std::abort();
        }
        return 0;
    }
    const nlohmann::json theirs =
        nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (theirs.is_discarded()) {
        std::fprintf(stderr, "the reader read what nlohmann refuses\n");
        std::abort();
    }
    if (const std::string difference = testing_support::JsonDifference(ours, theirs); !difference.empty()) {
        std::fprintf(stderr, "the trees differ at %s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
