// Finding components and objects: the first component of a kind on an object (derived kinds
// count), which an object remembers between asks, and the searches of the whole scene, which stop
// at the first match in scene order and pass over hidden objects.

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "support/TestWorld.h"

using engine::SceneObject;

namespace {

// A kind unrelated to Wing, used to show that a component of another kind is no match.
class Marker : public engine::Component {};
// The base of two derived kinds, so that a search for Wing has to accept LeftWing and RightWing,
// while a search for one of those must not accept the other.
class Wing : public engine::Component {};
class LeftWing : public Wing {};
class RightWing : public Wing {};

class ComponentLookupTest : public testing_support::TestWorld {};

// The danger here is a remembered "none". Once a search has failed, adding a matching component
// has to drop that answer, also when the component is of a kind derived from the one asked for.
TEST_F(ComponentLookupTest, AKindAskedForBeforeItWasAttachedIsFoundOnceItIs) {
    SceneObject* object = World().CreateObject("Glider");
    object->Add<Marker>();
    EXPECT_EQ(object->Get<Wing>(), nullptr);
    EXPECT_EQ(object->Get<Wing>(), nullptr) << "asked twice, still none";
    RightWing* right = object->Add<RightWing>();
    EXPECT_EQ(object->Get<Wing>(), right);
    EXPECT_EQ(object->Get<RightWing>(), right);
    EXPECT_EQ(object->Get<LeftWing>(), nullptr);
    // Two remembered answers meet this change: "none" for LeftWing must give way to the new
    // component, while RightWing must stay the answer for Wing because it was attached first.
    LeftWing* left = object->Add<LeftWing>();
    EXPECT_EQ(object->Get<LeftWing>(), left);
    EXPECT_EQ(object->Get<Wing>(), right) << "the first of a kind stays the first";
    EXPECT_EQ(object->GetAll<Wing>().size(), 2u);
}

// Remembered answers belong to one object, so a parent's component must not show up as the child's
// own.
TEST_F(ComponentLookupTest, EachObjectAnswersForItsOwnComponents) {
    SceneObject* parent = World().CreateObject("Carrier");
    SceneObject* child = World().CreateObject("Passenger", parent);
    Wing* parentWing = parent->Add<Wing>();
    EXPECT_EQ(child->Get<Wing>(), nullptr);
    EXPECT_EQ(child->GetInParents<Wing>(), parentWing);
    // The search through the parents has just answered with the parent's wing. A nearer one now
    // exists on the child itself, where that search begins, so the answer has to change.
    Wing* childWing = child->Add<LeftWing>();
    EXPECT_EQ(child->GetInParents<Wing>(), childWing) << "nearest first";
    EXPECT_EQ(parent->Get<Wing>(), parentWing);
    // The parent's own component is a plain Wing, which isn't a LeftWing, so the search passes it
    // and goes on to the child.
    EXPECT_EQ(parent->GetInChildren<LeftWing>(), childWing);
}

// Scene order: each top-level object, then its children in order, before the next.
TEST_F(ComponentLookupTest, SearchesFindTheFirstInSceneOrderAndSkipHiddenObjects) {
    // This twin has the name, the tag and the component that are searched for and stands first in
    // the scene, so it would win each search if hidden objects counted.
    SceneObject* hidden = World().CreateObject("Twin");
    hidden->SetTag("Goal");
    hidden->Add<Marker>();
    hidden->SetActive(false);
    SceneObject* stage = World().CreateObject("Stage");
    // Two levels down, at Stage/Course/Twin, yet ahead of the top-level twin made next, because
    // everything below Stage comes before the object after Stage.
    SceneObject* inner = World().CreateObject("Twin", World().CreateObject("Course", stage));
    inner->SetTag("Goal");
    Marker* innerMarker = inner->Add<Marker>();
    SceneObject* later = World().CreateObject("Twin");
    later->SetTag("Goal");
    later->Add<Marker>();

    EXPECT_EQ(World().FindWithTag("Goal"), inner);
    EXPECT_EQ(World().FindByName("Twin"), inner);
    EXPECT_EQ(World().FindComponent<Marker>(), innerMarker);
    EXPECT_EQ(World().FindAllWithTag("Goal"), (std::vector<SceneObject*>{inner, later}));

    // The object two levels above is hidden. Inner's own flag is still on, but it counts as hidden
    // too, so the searches move on to the later twin.
    stage->SetActive(false);
    EXPECT_EQ(World().FindWithTag("Goal"), later);
    EXPECT_EQ(World().FindByName("Twin"), later);
    // Shown again, this twin is back at its old place at the front and not at the end.
    hidden->SetActive(true);
    EXPECT_EQ(World().FindWithTag("Goal"), hidden);
    EXPECT_EQ(World().FindAllWithTag("Goal"), (std::vector<SceneObject*>{hidden, later}));
}

// The searches keep their answers between asks; every change that could change an answer is seen.
TEST_F(ComponentLookupTest, SearchesFollowEveryChangeOfTheScene) {
    SceneObject* stage = World().CreateObject("Stage");
    SceneObject* first = World().CreateObject("Ring", stage);
    first->SetTag("PointRing");
    // Asked before anything changes, so that there are answers to go stale. The two searches after
    // it find nothing, which puts a remembered "none" to the test as well.
    EXPECT_EQ(World().FindWithTag("PointRing"), first);
    EXPECT_EQ(World().FindWithTag("Goal"), nullptr);
    EXPECT_EQ(World().FindComponent<Wing>(), nullptr);

    first->SetTag("Untagged");
    EXPECT_EQ(World().FindWithTag("PointRing"), nullptr) << "retagged";
    SceneObject* second = World().CreateObject("Ring", stage);
    second->SetTag("PointRing");
    EXPECT_EQ(World().FindWithTag("PointRing"), second) << "made";
    // Both rings have the tag now. First was made earlier under the same parent, so it takes the
    // answer back from second.
    first->SetTag("PointRing");
    EXPECT_EQ(World().FindWithTag("PointRing"), first);
    // Second becomes a top-level object and first goes below it. A parent comes before its
    // children, so second now leads.
    second->SetParent(nullptr);
    first->SetParent(second);
    EXPECT_EQ(World().FindByName("Ring"), second) << "moved under another parent";
    first->SetName("Goal");
    EXPECT_EQ(World().FindByName("Goal"), first) << "renamed";

    Wing* wing = first->Add<LeftWing>();
    EXPECT_EQ(World().FindComponent<Wing>(), wing) << "given a component";
    // Hides the parent of first, which takes first, its wing and its tag out of the searches along
    // with second.
    second->SetActive(false);
    EXPECT_EQ(World().FindComponent<Wing>(), nullptr) << "hidden";
    EXPECT_EQ(World().FindWithTag("PointRing"), nullptr);
    // Shown again, second stands ahead of its child in scene order, so it's the answer for the tag
    // they share both before and after first is gone.
    second->SetActive(true);
    World().Remove(first);
    EXPECT_EQ(World().FindWithTag("PointRing"), second) << "removal waits for the end of the frame";
    Play(1);
    EXPECT_EQ(World().FindComponent<Wing>(), nullptr) << "removed";
    EXPECT_EQ(World().FindByName("Goal"), nullptr);
    EXPECT_EQ(World().FindWithTag("PointRing"), second);
}

// An ObjectRef notices that its object is gone, which a plain pointer can't. The copy was taken
// before the removal and must turn empty as well. After the frame has ended `object` must not be
// followed any more.
TEST_F(ComponentLookupTest, AReferenceReadsEmptyOnceItsObjectIsRemoved) {
    SceneObject* object = World().CreateObject("Balloon");
    engine::ObjectRef ref(object);
    engine::ObjectRef copy = ref;
    EXPECT_EQ(ref.Get(), object);
    World().Remove(object);
    EXPECT_EQ(copy.Get(), object) << "until the end of the frame";
    Play(1);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    // A reference made from null tests as false, the same as one whose object was removed.
    EXPECT_FALSE(engine::ObjectRef(nullptr));
}

}  // namespace
