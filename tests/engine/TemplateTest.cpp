// Templates: hierarchies with tags, layers, active flags, transforms, components and their fields,
// references between objects, templates built on other templates, and what bad data does.

#include "engine/core/ComponentRegistry.h"
#include "support/ProbeWorld.h"

using engine::LogLevel;
using engine::SceneObject;
using testing_support::Probe;

namespace {

// Builds objects from templates and checks the object tree, the component fields and the
// references inside it. A template is either the stored Fixture/Glider or JSON text that
// AddTemplateText registers under a path, which has to happen before Instantiate is called with
// that path. Trouble shows in the pointer Instantiate returns and in the lines of log_, so the
// cases with bad templates look at both. log_ and journal_ come from the ProbeWorld base.
class TemplateTest : public testing_support::ProbeWorld {};

TEST_F(TemplateTest, BuildsTheWholeHierarchyWithFieldsAndReferences) {
    SceneObject* glider = World().Instantiate("Fixture/Glider");
    ASSERT_NE(glider, nullptr);
    EXPECT_EQ(glider->Name(), "Glider");
    EXPECT_EQ(glider->Tag(), "Player");
    EXPECT_EQ(glider->Layer(), engine::Layers::FromName("Human"));
    EXPECT_NEAR(glider->EulerAngles().x, 10, 1e-3);
    SceneObject* wing = glider->FindChild("Wing");
    ASSERT_NE(wing, nullptr);
    // Wing itself is switched off, so the Target check below covers an object under a hidden
    // parent: Wing/Tip must still be found.
    EXPECT_FALSE(wing->ActiveSelf());

    Probe* probe = glider->Get<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Label(), "glider");
    EXPECT_EQ(probe->Number, 7);
    EXPECT_FLOAT_EQ(probe->Speed, 60);
    EXPECT_TRUE(probe->Flag);
    EXPECT_EQ(probe->Offset, engine::Vec3(0, 4, -10));
    EXPECT_EQ(probe->Target.Get(), glider->FindChild("Wing/Tip"))
        << "references resolve even to hidden objects";
    ASSERT_EQ(probe->Targets.size(), 2u);
    EXPECT_EQ(probe->Targets[0].Get(), wing);
    EXPECT_EQ(probe->Targets[1].Get(), glider);
    // Fields are read before the creation step, which ran during instantiation.
    EXPECT_EQ(journal_.front(), "glider:create");
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(TemplateTest, TemplateOnTemplateOverridesAndAddsAndKeepsReferencesOfEach) {
    engine::Resources::AddTemplateText("Fixture/Skin", R"({
        "template": "Fixture/Glider", "name": "Skin17", "position": [5, 0, 0],
        "components": [ { "type": "Probe", "Label": "skin", "Target": { "ref": "Extra" } } ],
        "children": [ { "name": "Extra" } ] })");
    SceneObject* skin = World().Instantiate("Fixture/Skin");
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->Name(), "Skin17");
    EXPECT_EQ(skin->Tag(), "Player") << "kept from the base";
    EXPECT_EQ(skin->Position(), engine::Vec3(5, 0, 0));
    // The base's Probe and the added one stay separate components, the base's first.
    auto probes = skin->GetAll<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    // The base's reference still resolves inside the new object, although its root is now named
    // Skin17.
    EXPECT_EQ(probes[0]->Target.Get(), skin->FindChild("Wing/Tip"));
    EXPECT_EQ(probes[1]->Target.Get(), skin->FindChild("Extra"));
}

TEST_F(TemplateTest, InstancesAreIndependentCopies) {
    SceneObject* a = World().Instantiate("Fixture/Glider");
    SceneObject* b = World().Instantiate("Fixture/Glider");
    a->SetName("A");
    EXPECT_EQ(b->Name(), "Glider");
    // The reference in b must lead to b's own Wing/Tip; a target shared between copies would fail
    // here.
    EXPECT_EQ(b->Get<Probe>()->Target.Get(), b->FindChild("Wing/Tip"));
}

struct BadTemplateCase {
    const char* what;
    const char* text;
    const char* logLine;
};

TEST_F(TemplateTest, BadDataGetsALogLineAndASafeFallback) {
    const BadTemplateCase cases[] = {
        {"unknown component", R"({"name": "A", "components": [ {"type": "NoSuchScript"} ]})",
         "Fixture/Bad at /components/0 A: unknown component type NoSuchScript"},
        {"number given as text", R"({"name": "A", "components": [ {"type": "Probe", "Speed": "fast"} ]})",
         "Fixture/Bad at /components/0 A Probe: field Speed should be a finite number; keeping its default"},
        {"reference to nothing",
         R"({"name": "A", "components": [ {"type": "Probe", "Target": {"ref": "Nope"}} ]})",
         "Fixture/Bad at /components/0 A Probe: no object at Nope"},
        {"short vector", R"({"name": "A", "position": [1, 2]})",
         "Fixture/Bad at /position: position should be three finite numbers; keeping the default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a line left by an earlier case could satisfy the Contains check below.
        log_.Clear();
        // The path is the same in each pass, so the new text has to replace the one before it.
        engine::Resources::AddTemplateText("Fixture/Bad", c.text);
        SceneObject* object = World().Instantiate("Fixture/Bad");
        ASSERT_NE(object, nullptr) << "the object is still built";
        EXPECT_TRUE(log_.Contains(LogLevel::Error, c.logLine))
            << (log_.Lines().empty() ? "" : log_.Lines()[0].text);
        // Only the two cases that name a Probe get here. The text "fast" must leave Speed at its
        // default of 1.5, and the unknown name must leave Target empty.
        if (Probe* probe = object->Get<Probe>()) {
            EXPECT_FLOAT_EQ(probe->Speed, 1.5f);
            EXPECT_FALSE(probe->Target);
        }
    }
}

TEST_F(TemplateTest, MissingOrBrokenTemplateGivesNoObject) {
    EXPECT_FALSE(engine::Resources::TemplateExists("Fixture/Missing"));
    EXPECT_EQ(World().Instantiate("Fixture/Missing"), nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "No template at Fixture/Missing"));
    engine::Resources::AddTemplateText("Fixture/Broken", "{ not json");
    EXPECT_EQ(World().Instantiate("Fixture/Broken"), nullptr);
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "Template Fixture/Broken is not a valid template file"));
    EXPECT_TRUE(World().TopLevelObjects().empty());
}

TEST_F(TemplateTest, PathsCannotLeaveTheResourceFolder) {
    EXPECT_EQ(engine::Resources::FindFile("../CMakeLists", ".txt"), "");
    EXPECT_EQ(engine::Resources::FindFile("/etc/passwd", ""), "");
    // This one starts inside the folder: the first .. only returns to its top, the second would
    // leave it.
    EXPECT_EQ(engine::Resources::FindFile("Fixture/../../CMakeLists", ".txt"), "");
    // A path that does exist must be found, or the empty answers above would prove nothing.
    EXPECT_NE(engine::Resources::FindFile("Fixture/Glider", ".json"), "");
}

TEST_F(TemplateTest, SelfContainingTemplateStopsWithALogLine) {
    engine::Resources::AddTemplateText("Fixture/Loop", R"({"template": "Fixture/Loop"})");
    // The template is its own base, so building it must stop with null instead of descending
    // without end. The wording of the log line is left open.
    EXPECT_EQ(World().Instantiate("Fixture/Loop"), nullptr);
    EXPECT_FALSE(log_.Lines().empty());
}

}  // namespace
