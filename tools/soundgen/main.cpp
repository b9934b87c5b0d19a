// soundgen: synthesizes the game's sound effects as 16-bit mono 44.1 kHz WAV files.
//   soundgen OUTPUT_DIR   writes every sound into OUTPUT_DIR (made when missing)
//   soundgen --list       prints each sound's name and length in seconds
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "SoundRecipes.h"
#include "WavWriter.h"

int main(int argc, char** argv) {
    using namespace soundgen;
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR | --list\n");
        return 2;
    }
    const std::string arg = argv[1];
    if (arg == "--list") {
        for (const SoundRecipe& recipe : AllSoundRecipes()) {
            std::printf("%s %.3f%s\n", recipe.name.c_str(), recipe.seconds, recipe.loop ? " loop" : "");
        }
        return 0;
    }

    std::error_code ec;
    std::filesystem::create_directories(arg, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot make folder '%s': %s\n", arg.c_str(), ec.message().c_str());
        return 1;
    }
    int failures = 0;
    for (const SoundRecipe& recipe : AllSoundRecipes()) {
        const SampleBuffer buffer = Render(recipe);
        const std::string path = (std::filesystem::path(arg) / (recipe.name + ".wav")).string();
        if (!WavWriter::Write(path, buffer.Samples(), SampleBuffer::kSampleRate)) {
            std::fprintf(stderr, "soundgen: cannot write '%s'\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-16s %.3f s  peak %.1f dBFS%s\n", (recipe.name + ".wav").c_str(), buffer.Seconds(),
                    20 * std::log10(recipe.peak), recipe.loop ? "  (loop)" : "");
    }
    return failures == 0 ? 0 : 1;
}
