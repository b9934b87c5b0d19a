// The language table: any file in its place loads (or is refused) in both columns, and every text
// id answers.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "framework/LanguageScript.h"

using Velmora::LanguageScript;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The table is read from a resource file: a folder of our own, searched before the resources.
    static const std::filesystem::path folder = [] {
        engine::Log::SetEchoToStderr(false);
        const auto dir =
            std::filesystem::temp_directory_path() / ("fuzz-language-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Framework" / "CSV");
        engine::Resources::AddSearchFolder(dir.string());
        return dir;
    }();
    {
        std::ofstream out(folder / "Framework" / "CSV" / "Language.csv", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (int column : {LanguageScript::SYSTEM_LANGUAGE_JP, LanguageScript::SYSTEM_LANGUAGE_NO_JP}) {
        LanguageScript::ResetStaticState();
        LanguageScript::SetLanguageNo(column);
        LanguageScript::LoadCsv();
        for (int id = 0; id < LanguageScript::DISPLAY_NO_COUNT; ++id)
            (void)LanguageScript::GetStr(static_cast<LanguageScript::eDISPLAY_NO>(id));
    }
    return 0;
}
