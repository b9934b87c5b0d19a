/*
 * Checks a particle system through its public calls: seeding, reset, ageing, emission by rate and
 * by burst, the cap, motion and the billboards made from it. One parameterised suite runs the
 * shared rules on five effect presets, a second checks the emission rate, and plain tests pin
 * single behaviours on adjusted presets. A typical test seeds a preset, starts it, steps it with
 * Simulate and reads the particles back. Several tests first require a count above zero, because a
 * comparison loop over no particles would pass without checking anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/render/ParticleEffect.h"

namespace engine {

// Test names and failure messages show the effect's name.
static std::string StyleName(ParticleStyle style) {
    switch (style) {
        case ParticleStyle::Sparkles:
            return "Sparkles";
        case ParticleStyle::Burst:
            return "Burst";
        case ParticleStyle::Trail:
            return "Trail";
        case ParticleStyle::WindStreaks:
            return "WindStreaks";
        case ParticleStyle::Rain:
            return "Rain";
    }
    return "Unknown";
}

// GoogleTest finds this by argument-dependent lookup, so it has to sit directly in the enum's
// namespace and not in the unnamed one below.
static void PrintTo(ParticleStyle style, std::ostream* os) {
    *os << StyleName(style);
}

namespace {

// Uneven steps, as a real frame loop produces.
constexpr float kSteps[] = {0.016f, 0.033f, 0.008f, 0.05f, 0.016f, 0.1f, 0.02f};

// Steps until at least `seconds` have passed, so it overshoots by less than one step: 0.4 runs
// through the seven steps (0.243) and six more, ending at 0.466. The step order is fixed, which
// lets two runs with equal arguments be compared exactly.
void Simulate(ParticleEffect& system, float seconds, bool moveEmitter = false) {
    float elapsed = 0.0f;
    for (int i = 0; elapsed < seconds; ++i) {
        const float dt = kSteps[i % (sizeof(kSteps) / sizeof(kSteps[0]))];
        // The emitter moves before the update, at 10 units per second along z, so the update sees
        // the new position.
        if (moveEmitter)
            system.SetEmitterPosition(system.EmitterPosition() + Vec3(0.0f, 0.0f, 10.0f * dt));
        system.Update(dt);
        elapsed += dt;
    }
}

ParticleEffectSettings SettingsFor(ParticleStyle style, std::uint32_t seed) {
    ParticleEffectSettings s = ParticleEffectSettings::Preset(style);
    s.seed = seed;
    return s;
}

void Start(ParticleEffect& system) {
    // Burst-only effects emit nothing by rate; give every effect something to simulate.
    if (system.Settings().emitRate <= 0.0f)
        system.Burst();
}

class ParticleStyleTest : public ::testing::TestWithParam<ParticleStyle> {};

// Compares floats exactly: both effects get the same seed, the same steps and the same emitter
// path, so even the last bit has to agree. This breaks if random draws come from a source shared
// between effects.
TEST_P(ParticleStyleTest, SameSeedGivesIdenticalParticles) {
    ParticleEffect a(SettingsFor(GetParam(), 1234));
    ParticleEffect b(SettingsFor(GetParam(), 1234));
    Start(a);
    Start(b);
    Simulate(a, 0.7f, true);
    Simulate(b, 0.7f, true);
    ASSERT_GT(a.Count(), 0u);
    ASSERT_EQ(a.Count(), b.Count());
    for (size_t i = 0; i < a.Count(); ++i) {
        const Particle& pa = a.Particles()[i];
        const Particle& pb = b.Particles()[i];
        ASSERT_EQ(pa.position, pb.position) << "particle " << i;
        ASSERT_EQ(pa.velocity, pb.velocity) << "particle " << i;
        ASSERT_EQ(pa.age, pb.age) << "particle " << i;
        ASSERT_EQ(pa.lifetime, pb.lifetime) << "particle " << i;
    }
}

TEST_P(ParticleStyleTest, DifferentSeedsGiveDifferentParticles) {
    ParticleEffect a(SettingsFor(GetParam(), 1));
    ParticleEffect b(SettingsFor(GetParam(), 2));
    Start(a);
    Start(b);
    Simulate(a, 0.5f);
    Simulate(b, 0.5f);
    ASSERT_GT(a.Count(), 0u);
    ASSERT_GT(b.Count(), 0u);
    EXPECT_NE(a.Particles()[0].position, b.Particles()[0].position);
}

TEST_P(ParticleStyleTest, ResetRestartsTheSameSequence) {
    ParticleEffect system(SettingsFor(GetParam(), 77));
    Start(system);
    Simulate(system, 0.4f);
    // A copy, since Reset empties the effect before the second run is compared with this one.
    const std::vector<Particle> first = system.Particles();
    system.Reset();
    EXPECT_EQ(system.Count(), 0u);
    // Burst-only effects need a new burst here, because the reset removed the particles of the
    // first one.
    Start(system);
    Simulate(system, 0.4f);
    ASSERT_EQ(system.Count(), first.size());
    ASSERT_GT(first.size(), 0u);
    EXPECT_EQ(system.Particles().back().position, first.back().position);
}

TEST_P(ParticleStyleTest, NoParticleOutlivesItsLifetime) {
    ParticleEffectSettings settings = SettingsFor(GetParam(), 9);
    ParticleEffect system(settings);
    Start(system);
    // Jitter scales the lifetime both ways, so with a lifetime of 2 and a jitter of 0.25 particles
    // would live between 1.5 and 2.5. The factors 1.0001 and 0.9999 below only absorb float
    // rounding.
    const float longest = settings.lifetime * (1.0f + settings.lifetimeJitter);
    for (int frame = 0; frame < 120; ++frame) {
        system.Update(0.025f);
        for (const Particle& p : system.Particles()) {
            // Strictly less: a particle that reaches its lifetime must be gone after that same
            // update.
            ASSERT_LT(p.age, p.lifetime);
            ASSERT_LE(p.lifetime, longest * 1.0001f);
            ASSERT_GE(p.lifetime, settings.lifetime * (1.0f - settings.lifetimeJitter) * 0.9999f);
        }
    }
    // Once emission stops, everything is gone within the longest lifetime.
    system.SetEmitting(false);
    Simulate(system, longest + 0.05f);
    EXPECT_EQ(system.Count(), 0u);
}

TEST_P(ParticleStyleTest, BillboardsMatchParticlesAndStayInRange) {
    ParticleEffectSettings settings = SettingsFor(GetParam(), 5);
    ParticleEffect system(settings);
    Start(system);
    Simulate(system, 0.6f);
    std::vector<Billboard> billboards;
    system.AppendBillboards(&billboards);
    // One billboard per particle and in the same order; the loop below relies on this when it
    // pairs them by index.
    ASSERT_EQ(billboards.size(), system.Count());
    ASSERT_GT(billboards.size(), 0u);
    // An effect may grow or shrink over its life, so the bounds are sorted instead of assuming
    // that birth is the smaller size.
    const float smallest = std::min(settings.birthSize, settings.deathSize);
    const float largest = std::max(settings.birthSize, settings.deathSize);
    for (size_t i = 0; i < billboards.size(); ++i) {
        const Billboard& b = billboards[i];
        ASSERT_EQ(b.position, system.Particles()[i].position);
        ASSERT_GE(b.color.a, 0.0f);
        ASSERT_LE(b.color.a, 1.0f);
        ASSERT_GE(b.size, smallest - 1e-5f);
        ASSERT_LE(b.size, largest + 1e-5f);
        ASSERT_EQ(b.additive, settings.additive);
        // Streak effects stretch along their motion; round ones never do.
        if (settings.stretch > 0.0f) {
            ASSERT_GT(glm::length(b.stretch), 0.0f);
        } else {
            ASSERT_EQ(glm::length(b.stretch), 0.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllEffects, ParticleStyleTest,
                         ::testing::Values(ParticleStyle::Sparkles, ParticleStyle::Burst,
                                           ParticleStyle::Trail, ParticleStyle::WindStreaks,
                                           ParticleStyle::Rain),
                         [](const ::testing::TestParamInfo<ParticleStyle>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // needs unique names, so a new style must get its own case in
                             // StyleName before it joins the list.
                             return StyleName(info.param);
                         });

struct RateCase {
    float rate;
    float seconds;
};

class EmitRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(EmitRateTest, EmitsRateTimesDurationWhileNothingDies) {
    ParticleEffectSettings s = ParticleEffectSettings::Preset(ParticleStyle::Sparkles);
    s.emitRate = GetParam().rate;
    // Far longer than the longest case of 4 seconds, and the cap is far above the largest expected
    // count of 150, so neither deaths nor the cap can lower the count.
    s.lifetime = 100.0f;
    s.maxParticles = 100000;
    ParticleEffect system(s);
    // 50 updates per second; rounding keeps a product just under a whole number from losing a
    // step.
    for (int i = 0; i < static_cast<int>(std::lround(GetParam().seconds * 50.0f)); ++i)
        system.Update(0.02f);
    const float expected = GetParam().rate * GetParam().seconds;
    // At rate 3 an update earns only 0.06 of a particle, so fractions must carry over between
    // updates to reach 12 after 200 of them. The tolerance of 1 allows for the fraction still
    // pending at the end.
    EXPECT_NEAR(static_cast<float>(system.Count()), expected, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Rates, EmitRateTest,
                         ::testing::Values(RateCase{10.0f, 1.0f}, RateCase{50.0f, 2.0f},
                                           RateCase{300.0f, 0.5f}, RateCase{3.0f, 4.0f}));

TEST(ParticleEffectTest, BurstEmitsItsCountAndRespectsTheCap) {
    ParticleEffectSettings s = ParticleEffectSettings::Preset(ParticleStyle::Burst);
    s.burstCount = 30;
    s.maxParticles = 50;
    ParticleEffect system(s);
    system.Burst();
    EXPECT_EQ(system.Count(), 30u);
    system.Burst();
    // 30 + 30 would be 60, so the cap of 50 cuts the second burst short.
    EXPECT_EQ(system.Count(), 50u);
    system.Update(0.1f);  // rate 0: bursts only, nothing new appears
    EXPECT_LE(system.Count(), 50u);
}

TEST(ParticleEffectTest, StoppedEmitterEmitsNothing) {
    ParticleEffect system(ParticleEffectSettings::Preset(ParticleStyle::Rain));
    system.SetEmitting(false);
    Simulate(system, 1.0f);
    EXPECT_EQ(system.Count(), 0u);
}

TEST(ParticleEffectTest, BurstParticlesMoveAtTheirSpeedInTheCone) {
    ParticleEffectSettings s = ParticleEffectSettings::Preset(ParticleStyle::Burst);
    // Without gravity, drag and speed jitter a particle keeps its birth velocity, so speed, angle
    // and distance can be checked against exact numbers.
    s.gravity = 0.0f;
    s.drag = 0.0f;
    s.speed = 5.0f;
    s.speedJitter = 0.0f;
    s.direction = Vec3(0.0f, 0.0f, 1.0f);
    s.spreadDegrees = 20.0f;
    ParticleEffect system(s);
    system.SetEmitterPosition(Vec3(3.0f, 2.0f, 1.0f), true);
    system.Burst();
    system.Update(0.2f);
    ASSERT_GT(system.Count(), 0u);
    for (const Particle& p : system.Particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 5.0f, 1e-3f);
        // The angle is measured from the +z axis, so spreadDegrees counts as the half-angle of the
        // cone. The clamp is needed because rounding can push z just past 1, where acos returns
        // NaN.
        const float angle = glm::degrees(std::acos(Clamp(glm::normalize(p.velocity).z, -1.0f, 1.0f)));
        EXPECT_LE(angle, 20.0f + 1e-3f);
        EXPECT_NEAR(glm::distance(p.position, Vec3(3.0f, 2.0f, 1.0f)), 1.0f, 1e-3f);  // 5 m/s for 0.2 s
    }
}

TEST(ParticleEffectTest, TrailIsLaidAlongTheEmitterPath) {
    ParticleEffectSettings s = ParticleEffectSettings::Preset(ParticleStyle::Trail);
    // At 200 per second the first update of 0.01 s earns about 2 particles and the next one of 0.1
    // s about 20, comfortably more than the 10 required below.
    s.emitRate = 200.0f;
    s.speed = 0.0f;
    s.spawnHalfExtents = Vec3(0.0f);
    ParticleEffect system(s);
    system.SetEmitterPosition(Vec3(0.0f), true);
    system.Update(0.01f);
    const size_t before = system.Count();
    system.SetEmitterPosition(Vec3(0.0f, 0.0f, 10.0f));
    system.Update(0.1f);
    ASSERT_GT(system.Count(), before + 10);
    float lowest = 1e9f, highest = -1e9f;
    // Starts at the old count to look at the new particles only, which relies on new ones being
    // appended and none dying in between.
    for (size_t i = before; i < system.Count(); ++i) {
        const float z = system.Particles()[i].position.z;
        EXPECT_GE(z, -1e-4f);
        EXPECT_LE(z, 10.0f + 1e-4f);
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
    }
    // Spread out over the path, not bunched at the end.
    EXPECT_LT(lowest, 2.0f);
    // About 20 particles over 10 units leave some near both ends; emitting them all at the final
    // position would put the lowest near 10 and fail the check above.
    EXPECT_GT(highest, 8.0f);
}

}  // namespace
}  // namespace engine
