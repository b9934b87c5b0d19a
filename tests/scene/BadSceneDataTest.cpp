// Scene components given counts and rates far out of range: each is brought into range where it is
// read, with a log line, and the frame finishes.

#include <chrono>

#include "SceneFixture.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/ShapeModel.h"

namespace {

using Clock = std::chrono::steady_clock;

class BadSceneDataTest : public scene_test::SceneFixture {};

struct EmitterCase {
    const char* what;
    // Spliced into the component's object right after its type, so the text carries no comma at
    // either end.
    const char* fields;  // the emitter's fields, JSON
    const char* logged;
};

TEST_F(BadSceneDataTest, ParticleCountsAndRatesAreClampedWhereTheyAreRead) {
    const EmitterCase cases[] = {
        {"a huge emit rate", R"("EmitRate": 1e30, "Emitting": true)", "EmitRate"},
        {"a huge burst", R"("BurstCount": 2000000000, "BurstOnStart": true)", "BurstCount"},
        {"a negative particle cap", R"("MaxParticles": -5, "Emitting": true)", "MaxParticles"},
        {"a cap beyond the engine's", R"("MaxParticles": 2000000000, "EmitRate": 50000, "Emitting": true)",
         "MaxParticles"},
    };
    for (const EmitterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that a line logged by an earlier case can't satisfy the
        // LogCount check below.
        log_.Clear();
        engine::SceneObject* root = Build(
            std::string(R"({"name": "Fx", "components": [{"type": "ParticleEmitter", )") + c.fields + "}]}");
        auto* emitter = root->Get<engine::ParticleEmitter>();
        ASSERT_NE(emitter, nullptr);
        const auto started = Clock::now();
        Play(3);
        // Generous: an unclamped rate never finishes its frame, an unclamped burst takes minutes.
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
        // The limit of 10000 holds in every case, including the two that ask for 2000000000. The
        // next check holds the count to the cap the emitter itself reports.
        EXPECT_LE(emitter->Count(), 10000u);
        EXPECT_LE(emitter->Count(), static_cast<size_t>(emitter->Settings().maxParticles));
        EXPECT_GE(LogCount(engine::LogLevel::Error, std::string("ParticleEmitter: ") + c.logged), 1);
        // Each case builds its own Fx, so the old one is removed and a frame played before the
        // next begins.
        World().Remove(root);
        Play(1);
    }
}

TEST(ParticleEffectLimits, SettingsFromCodeAreBoundedToo) {
    engine::ParticleEffectSettings s =
        engine::ParticleEffectSettings::Preset(engine::ParticleStyle::Sparkles);
    // Close to the largest float. Half a second of it is 1.5e38 particles, far more than any
    // integer count could hold, so the rate has to be bounded before it becomes a number of
    // particles.
    s.emitRate = 3e38f;
    s.maxParticles = 100;
    engine::ParticleEffect effect(s);
    effect.SetEmitting(true);
    for (int i = 0; i < 10; ++i)
        effect.Update(0.5f);
    EXPECT_EQ(effect.Count(), 100u);
    // The largest int, asked of an effect that is already full. Adding it to the 100 present would
    // overflow an int; the count must simply stay at 100.
    effect.Burst(2147483647);
    EXPECT_EQ(effect.Count(), 100u);
}

TEST_F(BadSceneDataTest, ModelCountsBeyondIntAreRefusedNotConverted) {
    // 1e300 segments would overflow the float-to-int conversion; the part keeps its own count.
    engine::SceneObject* root = Build(R"({"name": "M", "components": [{"type": "ShapeModel", "Parts": [
        {"name": "a", "shape": "sphere", "segments": 1e300},
        {"name": "b", "shape": "cylinder", "segments": -1e12},
        {"name": "c", "shape": "box", "size": [1, 1e39, 1]},
        {"name": "d", "shape": "sphere", "segments": 12.7}]}]})");
    auto* model = root->Get<engine::ShapeModel>();
    ASSERT_NE(model, nullptr);
    // A part with a refused value is left out of the model altogether, so FindPart returns null.
    // In c, 1e39 is beyond the largest float, about 3.4e38.
    EXPECT_EQ(model->FindPart("a"), nullptr);
    EXPECT_EQ(model->FindPart("b"), nullptr);
    EXPECT_EQ(model->FindPart("c"), nullptr);
    ASSERT_NE(model->FindPart("d"), nullptr) << "a count with a fraction keeps its whole part";
    // One line each for a and b. The size of c is reported in other words and counted separately,
    // and d logs neither.
    EXPECT_EQ(LogCount(engine::LogLevel::Error, "has a value of the wrong kind"), 2);
    EXPECT_EQ(LogCount(engine::LogLevel::Error, "part c has a size of the wrong kind"), 1);
}

}  // namespace
