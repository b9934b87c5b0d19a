// The skin icons under resources/Icon are rendered from the skins' models: each shows the canopy
// colours of its own skin, and no two are alike.

#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

constexpr int kSkinCount = 36;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

Picture LoadIcon(int number) {
    Picture picture;
    const std::string file =
        std::string(PARAGLIDER_RESOURCES) + "/Icon/Player_" + std::to_string(number) + ".png";
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 4);
    if (data) {
        picture.rgba.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 4);
        stbi_image_free(data);
    }
    return picture;
}

// The colours of the canopy cells ("cell0" … "cell10") that cover at least two cells; for a canopy
// whose cells all differ (a gradient), the two tips' and the middle cell's.
std::vector<std::array<float, 3>> CanopyColours(int number) {
    std::ifstream in(std::string(PARAGLIDER_RESOURCES) + "/Glider/Skins/Skin" + std::to_string(number) +
                     ".json");
    const nlohmann::json skin = nlohmann::json::parse(in, nullptr, false);
    std::map<std::array<float, 3>, int> counts;
    std::vector<std::array<float, 3>> cells;
    if (skin.is_discarded())
        return {};
    for (const auto& part : skin["components"][0]["Parts"]) {
        if (part.value("name", "").rfind("cell", 0) != 0)
            continue;
        const auto& c = part["color"];
        cells.push_back({c[0].get<float>(), c[1].get<float>(), c[2].get<float>()});
        counts[cells.back()]++;
    }
    std::vector<std::array<float, 3>> colours;
    for (const auto& [colour, count] : counts) {
        if (count >= 2)
            colours.push_back(colour);
    }
    if (colours.empty() && !cells.empty())
        colours = {cells.front(), cells[cells.size() / 2], cells.back()};
    return colours;
}

// Pixels of the picture that show `colour` lit or shaded: some brightness factor s in 0.45 … 1.4
// brings the colour within 0.12 of the pixel on every channel.
int PixelsShowing(const Picture& picture, const std::array<float, 3>& colour) {
    const float cc = colour[0] * colour[0] + colour[1] * colour[1] + colour[2] * colour[2];
    int count = 0;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        if (picture.rgba[i + 3] < 250)
            continue;
        const float p[3] = {picture.rgba[i] / 255.0f, picture.rgba[i + 1] / 255.0f,
                            picture.rgba[i + 2] / 255.0f};
        const float s = std::clamp(
            (p[0] * colour[0] + p[1] * colour[1] + p[2] * colour[2]) / std::max(cc, 1e-4f), 0.45f, 1.4f);
        float error = 0.0f;
        for (int k = 0; k < 3; ++k)
            error = std::max(error, std::fabs(p[k] - s * colour[k]));
        count += error < 0.12f ? 1 : 0;
    }
    return count;
}

TEST(SkinIconTest, EveryIconShowsItsOwnSkinsCanopyColours) {
    for (int n = 1; n <= kSkinCount; ++n) {
        const Picture icon = LoadIcon(n);
        ASSERT_GT(icon.width, 0) << "Icon/Player_" << n << " should exist";
        EXPECT_EQ(icon.width, icon.height) << "Icon/Player_" << n << " is square";
        const auto colours = CanopyColours(n);
        ASSERT_FALSE(colours.empty()) << "Skin" << n << " has canopy colours";
        for (const auto& colour : colours) {
            EXPECT_GE(PixelsShowing(icon, colour), 40)
                << "Icon/Player_" << n << " should show its canopy colour " << colour[0] << ", " << colour[1]
                << ", " << colour[2];
        }
    }
}

TEST(SkinIconTest, NoTwoIconsAreAlike) {
    std::set<std::vector<unsigned char>> seen;
    for (int n = 1; n <= kSkinCount; ++n)
        EXPECT_TRUE(seen.insert(LoadIcon(n).rgba).second)
            << "Icon/Player_" << n << " repeats an earlier icon";
}

}  // namespace
