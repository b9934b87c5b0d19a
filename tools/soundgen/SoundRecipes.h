#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SampleBuffer.h"

namespace soundgen {

// One of the game's sound effects: how long it is and how it is made.
struct SoundRecipe {
    std::string name;  // file name without ".wav"
    double seconds;
    float peak;  // loudest sample, of full scale
    bool loop;   // made to repeat seamlessly
    void (*build)(SampleBuffer& buffer, Random& random);
    std::uint32_t seed;
};

const std::vector<SoundRecipe>& AllSoundRecipes();

// Makes the finished samples of a recipe; the same recipe always gives the same samples.
SampleBuffer Render(const SoundRecipe& recipe);

}  // namespace soundgen
