// The reward screens laid out on the phone shapes players hold: nothing runs off the screen or
// under a neighbour, from the 9:16 the screens were drawn for to the taller phones of today and a
// tablet. Text is measured with the game's own font, as the painter draws it.

#include <memory>
#include <string>
#include <vector>

#include "RewardSceneFixture.h"
#include "engine/core/Resources.h"
#include "engine/render/Font.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"

using engine::ScreenRect;
using engine::UiDrawCommand;
using Velmora::GlobalDataScript;

namespace {

struct Screen {
    const char* name;
    float width, height;
};

void PrintTo(const Screen& screen, std::ostream* out) {
    *out << screen.name;
}

const Screen kScreens[] = {
    {"Phone9by16", 1080, 1920},
    {"Phone9by19_5", 1170, 2532},
    {"Phone9by20", 1080, 2400},
    {"Tablet3by4", 1536, 2048},
};

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Top() && b.y < a.Top();
}

bool Inside(const ScreenRect& inner, const ScreenRect& outer) {
    const float slack = 0.5f;  // rounding of the layout's sums
    return inner.x >= outer.x - slack && inner.Right() <= outer.Right() + slack &&
           inner.y >= outer.y - slack && inner.Top() <= outer.Top() + slack;
}

std::string Describe(const ScreenRect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " … " + std::to_string(r.Right()) + ", " +
           std::to_string(r.Top()) + "]";
}

class RewardLayoutTest : public rewards_test::RewardSceneFixture,
                         public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {
        RewardSceneFixture::SetUp();
        font_ = engine::Font::Load(engine::Resources::FindFile("Fonts/MTLc3m", ".ttf"));
        ASSERT_NE(font_, nullptr);
    }
    const Screen& Shape() const { return GetParam(); }
    ScreenRect Whole() const { return ScreenRect{0, 0, Shape().width, Shape().height}; }

    ScreenRect RectOf(const std::string& path) {
        engine::SceneObject* object = World().FindByPath(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? RectOf(*object) : ScreenRect{};
    }
    ScreenRect RectOf(const engine::SceneObject& object) {
        const engine::UiElement* placed =
            World().GetService<engine::UiSystem>().Layout(Shape().width, Shape().height).Find(&object);
        EXPECT_NE(placed, nullptr) << object.PathName() << " is not laid out";
        return placed ? placed->rect : ScreenRect{};
    }
    // The span the text of the object at `path` covers as drawn: its measured width, centred.
    ScreenRect InkOf(const std::string& path) {
        std::vector<UiDrawCommand> commands;
        engine::UiDrawList::Build(World().GetService<engine::UiSystem>(), Shape().width, Shape().height,
                                  &commands);
        const engine::SceneObject* object = World().FindByPath(path);
        for (const UiDrawCommand& c : commands) {
            if (c.object != object || c.kind != UiDrawCommand::Kind::Text)
                continue;
            EXPECT_EQ(c.align, UiDrawCommand::Align::Center) << path;
            const engine::TextMetrics metrics = font_->Measure(c.text, c.fontSize);
            return ScreenRect{c.rect.Center().x - metrics.width * 0.5f,
                              c.rect.Center().y - metrics.height * 0.5f, metrics.width, metrics.height};
        }
        ADD_FAILURE() << path << " draws no text";
        return ScreenRect{};
    }

    std::unique_ptr<engine::Font> font_;
};

TEST_P(RewardLayoutTest, TheRoulettesTitleKeepsClearOfTheBackButton) {
    Start(GlobalDataScript::SCENE_STAR_ROULETTE);
    Play(2);
    // The back button shows once a spin has paid; it is shown here at once.
    engine::SceneObject* backButton = World().FindByPathIncludingHidden("Canvas/Roulette/ImgBackBtn");
    ASSERT_NE(backButton, nullptr);
    backButton->SetActive(true);
    const ScreenRect title = InkOf("Canvas/Title");
    const ScreenRect back = RectOf("Canvas/Roulette/ImgBackBtn");
    EXPECT_FALSE(Overlap(title, back)) << "title " << Describe(title) << ", back " << Describe(back);
    EXPECT_TRUE(Inside(title, Whole())) << Describe(title);
    EXPECT_TRUE(Inside(back, Whole())) << Describe(back);
    EXPECT_TRUE(Inside(RectOf("Canvas/Roulette/Wheel"), Whole()));
}

TEST_P(RewardLayoutTest, TheCollectionsCardsAndEveryGridColumnStayWholeOnScreen) {
    Start(GlobalDataScript::SCENE_ITEM_COLLECTION);
    Play(2);
    const ScreenRect preview = RectOf("Canvas/Preview");
    const ScreenRect gacha = RectOf("Canvas/GachaParent/Card");
    const ScreenRect grid = RectOf("Canvas/ScrollView");
    EXPECT_FALSE(Overlap(preview, gacha))
        << "selected " << Describe(preview) << ", gacha " << Describe(gacha);
    // (The cards stand a little over the grid's top edge by design, above its first row.)
    for (const ScreenRect& card : {preview, gacha, grid})
        EXPECT_TRUE(Inside(card, Whole())) << Describe(card);
    EXPECT_FALSE(Overlap(InkOf("Canvas/Title"), RectOf("Canvas/ImgBackBtn")));

    engine::SceneObject* content = World().FindByPath("Canvas/ScrollView/Content");
    ASSERT_NE(content, nullptr);
    ASSERT_EQ(content->Children().size(), 36u) << "one cell a skin";
    // The first row, as the screen opens: each of its cells is inside the grid's visible width.
    for (size_t column = 0; column < 4; ++column) {
        const ScreenRect cell = RectOf(*content->Children()[column]);
        EXPECT_TRUE(cell.x >= grid.x && cell.Right() <= grid.Right())
            << "column " << column + 1 << " " << Describe(cell) << " beyond the grid " << Describe(grid);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RewardLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
