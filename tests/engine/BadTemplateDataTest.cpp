// Templates and scenes with values of the wrong kind, out of range or endlessly self-including:
// each loads to the end with a log line naming the file, the place inside it and what was expected,
// and goes on with the default.

#include <string>
#include <vector>

#include "support/Probe.h"
#include "support/TestWorld.h"

using engine::LogLevel;
using engine::SceneObject;
using testing_support::Probe;

namespace {

// Each test registers template text under a path, builds it through World() and then reads two
// things: the objects that exist and the error lines in log_. Nothing is loaded from disk by the
// tests themselves, so the JSON beside each expectation is the whole input.
class BadTemplateDataTest : public testing_support::TestWorld {
protected:
    // The base set-up runs first because the world has to stand before a test uses it. Probe is
    // then registered so that "type": "Probe" in the templates leads to a real component whose
    // fields can be filled.
    void SetUp() override {
        TestWorld::SetUp();
        testing_support::RegisterProbe(nullptr);
    }
    // Counts the whole world, nested children included, and not just the last instantiation. A
    // test that builds twice without removing the first result has to add the earlier objects to
    // its expectation.
    int ObjectCount() {
        int count = 0;
        World().VisitAll([&count](SceneObject&) { ++count; });
        return count;
    }
    // Error lines holding `text`.
    int Logged(const std::string& text) const { return log_.CountHolding(LogLevel::Error, text); }
};

// `expected` is matched as a part of a line, so a case may leave out the place and give only the
// complaint, as the field cases do. `what` only labels the case in a failure message.
struct BadNode {
    const char* what;
    const char* text;      // the template "Bad/Node"
    const char* expected;  // part of the error line
};

// Every case is one template with one bad value; the rest of it still loads.
const BadNode kBadNodes[] = {
    {"a child's name is a number", R"({"name": "Root", "children": [{"name": 5}]})",
     "Bad/Node at /children/0/name: name should be a text"},
    {"a name is a list", R"({"name": ["Root"]})", "Bad/Node at /name: name should be a text"},
    {"a tag is a number", R"({"name": "Root", "tag": 7})", "Bad/Node at /tag: tag should be a text"},
    {"a layer is an object", R"({"name": "Root", "layer": {}})",
     "Bad/Node at /layer: layer should be a text"},
    {"active is a text", R"({"name": "Root", "active": "yes"})",
     "Bad/Node at /active: active should be true or false"},
    {"a position beyond the float range", R"({"name": "Root", "position": [1e39, 0, 0]})",
     "Bad/Node at /position: position should be three finite numbers"},
    {"a position of texts", R"({"name": "Root", "position": ["a", 0, 0]})",
     "Bad/Node at /position: position should be three finite numbers"},
    {"a rotation of two numbers", R"({"name": "Root", "rotation": [1, 2]})",
     "Bad/Node at /rotation: rotation should be three finite numbers"},
    {"a rotation beyond the float range", R"({"name": "Root", "rotation": [0, -1e300, 0]})",
     "Bad/Node at /rotation: rotation should be three finite numbers"},
    {"a zero scale", R"({"name": "Root", "scale": [0, 1, 1]})",
     "Bad/Node at /scale: scale should be three finite, non-zero numbers"},
    {"components is a number", R"({"name": "Root", "components": 7})",
     "Bad/Node at /components: components should be a list"},
    {"children is a text", R"({"name": "Root", "children": "none"})",
     "Bad/Node at /children: children should be a list"},
    {"a child is a number", R"({"name": "Root", "children": [3]})",
     "Bad/Node at /children/0: an object entry should be an object"},
    {"a component type is a number", R"({"name": "Root", "components": [{"type": 5}]})",
     "Bad/Node at /components/0 Root: a component entry should be an object with a type text"},
    {"a component is a list", R"({"name": "Root", "components": [[]]})",
     "Bad/Node at /components/0 Root: a component entry should be an object with a type text"},
    {"enabled is a number", R"({"name": "Root", "components": [{"type": "Probe", "enabled": 2}]})",
     "enabled should be true or false"},
    {"an int field beyond int",
     R"({"name": "Root", "components": [{"type": "Probe", "Number": 3000000000}]})",
     "field Number should be a whole number"},
    {"an int field far below int", R"({"name": "Root", "components": [{"type": "Probe", "Number": -1e20}]})",
     "field Number should be a whole number"},
    {"a float field beyond float", R"({"name": "Root", "components": [{"type": "Probe", "Speed": 1e39}]})",
     "field Speed should be a finite number"},
    {"a vector field with a huge element",
     R"({"name": "Root", "components": [{"type": "Probe", "Offset": [0, 1e39, 0]}]})",
     "field Offset should be three finite numbers"},
    {"a reference whose path is a number",
     R"({"name": "Root", "components": [{"type": "Probe", "Target": {"ref": 5}}]})",
     "field Target should be an object reference"},
    {"a list of references holding a text",
     R"({"name": "Root", "components": [{"type": "Probe", "Targets": ["x"]}]})",
     "field Targets should be a list of object references"},
    {"a template path that is a number", R"({"name": "Root", "children": [{"template": 12}]})",
     "Bad/Node at /children/0/template: template should be a resource path"},
};

// One loop runs every case in the same world, so each round must leave nothing behind: the log is
// emptied at the start and the built object is removed at the end.
TEST_F(BadTemplateDataTest, EachBadValueIsLoggedWithItsPlaceAndTheRestLoads) {
    for (const BadNode& bad : kBadNodes) {
        SCOPED_TRACE(bad.what);
        // Without this, a line from an earlier case could satisfy the check. Several cases expect
        // the same words, such as the two for a bad position.
        log_.Clear();
        // All cases reuse the path "Bad/Node", so this depends on a later text replacing the
        // earlier one under the same path.
        engine::Resources::AddTemplateText("Bad/Node", bad.text);
        SceneObject* root = World().Instantiate("Bad/Node");
        ASSERT_NE(root, nullptr);
        // Logged returns a count, so one or more matching lines pass here. When none matches, the
        // last line logged is printed to show what was said instead.
        EXPECT_TRUE(Logged(bad.expected))
            << (log_.Lines().empty() ? "no log line" : log_.Lines().back().text);
        // Defaults stand in for what was refused.
        EXPECT_TRUE(std::isfinite(root->Position().x) && std::isfinite(root->EulerAngles().y));
        // A scale of [0, 1, 1] is refused as a whole, and the default that takes its place must
        // not be zero either.
        EXPECT_NE(root->LocalScale().x, 0.0f);
        // Only cases that name the type Probe get this far; with "type": 5 or "components": 7
        // there is no component to ask. A refused field must keep its initial value: 3000000000 is
        // above the int limit of 2147483647, so Number stays 0 and isn't wrapped or clamped.
        if (Probe* probe = root->Get<Probe>()) {
            EXPECT_EQ(probe->Number, 0);
            EXPECT_FLOAT_EQ(probe->Speed, 1.5f);
            EXPECT_EQ(probe->Offset, engine::Vec3(0.0f));
        }
        // Removal waits for the end of the frame, so one frame is played to have the object gone
        // before the next case is built.
        World().Remove(root);
        Play(1);
    }
}

// A bad name costs only the name. The child is still built at its place in the list, and the
// sibling after it is read as usual.
TEST_F(BadTemplateDataTest, AChildWithANumberNameIsBuiltUnderTheDefaultName) {
    engine::Resources::AddTemplateText("Bad/Node",
                                       R"({"name": "Root", "children": [{"name": 5}, {"name": "B"}]})");
    SceneObject* root = World().Instantiate("Bad/Node");
    ASSERT_NE(root, nullptr);
    // Stops the test here if a child is missing, since the next lines index the list.
    ASSERT_EQ(root->Children().size(), 2u);
    EXPECT_EQ(root->Children()[0]->Name(), "Object");
    EXPECT_EQ(root->Children()[1]->Name(), "B");
}

TEST_F(BadTemplateDataTest, SelfInclusionIsRefusedAtTheFirstRepeat) {
    // Three copies of itself per level would reach 3^32 objects if only depth stopped it.
    engine::Resources::AddTemplateText("Bad/Self", R"({"name": "Self", "children": [
        {"template": "Bad/Self"}, {"template": "Bad/Self"}, {"template": "Bad/Self"}]})");
    // A cycle of two templates: neither names itself, so the repeat shows only when Bad/B asks for
    // Bad/A while Bad/A is still being built.
    engine::Resources::AddTemplateText("Bad/A", R"({"name": "A", "children": [{"template": "Bad/B"}]})");
    engine::Resources::AddTemplateText(
        "Bad/B", R"({"name": "B", "children": [{"template": "Bad/A"}, {"name": "Leaf"}]})");

    SceneObject* self = World().Instantiate("Bad/Self");
    ASSERT_NE(self, nullptr);
    // Only the root exists. A refused entry leaves no object at all, not even an empty one under
    // the default name.
    EXPECT_EQ(ObjectCount(), 1);
    // Exactly one line for each of the three refused entries.
    EXPECT_EQ(Logged("template Bad/Self includes itself"), 3);
    EXPECT_TRUE(Logged("Bad/Self at /children/0/template: template Bad/Self includes itself"));

    log_.Clear();
    SceneObject* a = World().Instantiate("Bad/A");
    ASSERT_NE(a, nullptr);
    // The 1 is Self, which was never removed. The refused entry in Bad/B doesn't end its list, so
    // Leaf after it is still built.
    EXPECT_EQ(ObjectCount(), 1 + 3) << "A, B and B's leaf";
    // The place names Bad/B, the template that holds the offending entry, although the
    // instantiation began with Bad/A.
    EXPECT_TRUE(Logged("Bad/B at /children/0/template: template Bad/A includes itself"));
}

TEST_F(BadTemplateDataTest, OneInstantiationBuildsABoundedNumberOfObjects) {
    // No cycle, but 40^3 = 64,000 copies of the leaf: the build stops at its limit with one line.
    engine::Resources::AddTemplateText("Wide/Leaf", R"({"name": "Leaf"})");
    // Writes a template with 40 children that all include `child`. The comma is put before each
    // entry but the first, where i is 0, so the list stays valid JSON.
    auto widen = [](const std::string& name, const std::string& child) {
        std::string text = R"({"name": ")" + name + R"(", "children": [)";
        for (int i = 0; i < 40; ++i)
            text += std::string(i ? "," : "") + R"({"template": ")" + child + R"("})";
        return text + "]}";
    };
    engine::Resources::AddTemplateText("Wide/One", widen("One", "Wide/Leaf"));
    engine::Resources::AddTemplateText("Wide/Two", widen("Two", "Wide/One"));
    engine::Resources::AddTemplateText("Wide/Three", widen("Three", "Wide/Two"));
    // Built in full this would be 1 + 40 + 1,600 + 64,000 = 65,641 objects, which is over the
    // limit although the nesting is only four levels deep.
    SceneObject* root = World().Instantiate("Wide/Three");
    ASSERT_NE(root, nullptr);
    // The root counts towards the limit, so the total is exactly 50,000.
    EXPECT_EQ(ObjectCount(), 50000);
    // One line stands for all 15,641 objects left out; a line for each would flood the log.
    EXPECT_EQ(Logged("objects in one instantiation; the rest are left out"), 1);
}

TEST_F(BadTemplateDataTest, DeepNestingInOneFileStopsWithALogLine) {
    // Opens 200 objects inside one another, puts an empty one in the middle and closes them again.
    // It's valid JSON in a single text, so the check for self-inclusion has no part in it.
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += R"({"name": "N", "children": [)";
    text += "{}";
    for (int i = 0; i < 200; ++i)
        text += "]}";
    engine::Resources::AddTemplateText("Bad/Deep", text);
    ASSERT_NE(World().Instantiate("Bad/Deep"), nullptr);
    // The root is at depth 0 and children are built down to depth 64, which makes 65 objects. What
    // lies deeper is left out, but the part above it stays.
    EXPECT_EQ(ObjectCount(), 65);
    EXPECT_TRUE(Logged("objects nest more than 64 deep"));
}

TEST_F(BadTemplateDataTest, ASceneWithBadEntriesLoadsItsGoodObjects) {
    engine::Resources::AddTemplateText("Scenes/Bad", R"({"objects": [
        {"name": 5, "position": [0, "x", 0]}, 17, {"name": "Good", "scale": [1, 0, 1]}]})");
    // The scene is asked for as "Bad" while its text lies under "Scenes/Bad", so the loader adds
    // the folder. The load counts as a success in spite of the bad entries.
    ASSERT_TRUE(World().LoadSceneNow("Bad"));
    EXPECT_NE(World().FindByName("Good"), nullptr);
    // The first entry has a bad name and a bad position, yet it's still built, under the default
    // name. The bare 17 gives no object.
    EXPECT_NE(World().FindByName("Object"), nullptr);
    EXPECT_TRUE(Logged("Scenes/Bad at /objects/0/name: name should be a text"));
    EXPECT_TRUE(Logged("Scenes/Bad at /objects/0/position: position should be three finite numbers"));
    EXPECT_TRUE(Logged("Scenes/Bad at /objects/1: an object entry should be an object"));
    EXPECT_TRUE(Logged("Scenes/Bad at /objects/2/scale"));
}

}  // namespace
