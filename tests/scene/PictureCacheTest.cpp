// The presentation's picture cache: a picture that is missing when first drawn (the web page's
// background pack still on its way) is drawn properly once the files have arrived.

#include <filesystem>

#include <gtest/gtest.h>

#include "OffscreenFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/PngWriter.h"
#include "engine/scene/PictureCache.h"
#include "support/TestFolder.h"

namespace {

using engine::PictureCache;
using engine::Resources;

class PictureCacheTest : public scene_test::OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        SetUpTarget(8, 8);
        folder_ = testing_support::FreshTestFolder("picture-cache");
        Resources::AddSearchFolder(folder_.string());
    }
    void TearDown() override {
        pictures_.Clear();  // its textures go before the GL context
        Resources::ClearSearchFolders();
        OffscreenFixture::TearDown();
        std::filesystem::remove_all(folder_);
    }
    // A 3 x 5 picture at `resourcePath` under the test's folder, as an unpacked pack leaves it.
    void Arrive(const std::string& resourcePath) {
        const std::filesystem::path file = folder_ / (resourcePath + ".png");
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(engine::PngWriter::Write(file.string(), engine::Image(3, 5)));
    }

    std::filesystem::path folder_;
    PictureCache pictures_;
    engine::LogCapture log_;
};

TEST_F(PictureCacheTest, AMissingPictureIsLookedForAgainOnceFilesHaveArrived) {
    const engine::Texture* first = pictures_.Get("Later/Icon", false);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsFallback());

    Arrive("Later/Icon");
    EXPECT_TRUE(pictures_.Get("Later/Icon", false)->IsFallback())
        << "not looked for on every draw, only when files are known to have come";

    Resources::NoteFilesArrived();
    const engine::Texture* after = pictures_.Get("Later/Icon", false);
    EXPECT_FALSE(after->IsFallback());
    EXPECT_EQ(after->Width(), 3);
    EXPECT_EQ(after->Height(), 5);
    EXPECT_EQ(pictures_.Size(), 1u);
}

TEST_F(PictureCacheTest, APictureStillMissingAfterArrivalsStaysACheckerLoggedOnce) {
    EXPECT_TRUE(pictures_.Get("Nowhere/Icon", true)->IsFallback());
    Resources::NoteFilesArrived();
    EXPECT_TRUE(pictures_.Get("Nowhere/Icon", true)->IsFallback());
    EXPECT_TRUE(pictures_.Get("Nowhere/Icon", true)->IsFallback());
    EXPECT_EQ(log_.CountHolding(engine::LogLevel::Error, "No picture at Nowhere/Icon"), 1);
}

}  // namespace
