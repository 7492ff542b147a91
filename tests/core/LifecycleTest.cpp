// The component lifecycle: order of callbacks, activation of subtrees, deferred destroy and
// changes made while the scene is walking its objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace {

// Records every callback of the test components as "id.Callback" in this one list, which the
// lifecycle tests compare with the exact sequence they expect. A missing or extra call therefore
// fails a test just as a wrong order does. Tests build objects in the fixture's scene, attach
// recorders through Add, then drive Frame, SetActive, SetEnabled or Destroy. Many clear the list
// midway, so that the next comparison covers only the step just taken. The system test at the end
// keeps its own list instead.
std::vector<std::string> g_calls;

class Recorder : public engine::Component {
public:
    std::string id;
    // Runs inside Update, after that call is recorded, so callbacks it sets off appear behind
    // "id.Update" in the list. It may stay empty; Update tests it first because calling an empty
    // std::function throws.
    std::function<void(Recorder&)> onUpdate;
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override {
        g_calls.push_back(id + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// The id must be set before Attach, which on an active object runs Awake and OnEnable at once, and
// both record the id. The object takes ownership; the returned pointer is only for the test to
// reach the recorder.
Recorder* Add(engine::GameObject* o, const std::string& id) {
    auto r = std::make_unique<Recorder>();
    r->id = id;
    return static_cast<Recorder*>(o->Attach(std::move(r)));
}

class LifecycleTest : public ::testing::Test {
protected:
    // The list is global and outlives each fixture, so anything recorded while an earlier test's
    // scene was torn down is dropped here.
    void SetUp() override { g_calls.clear(); }
    engine::Scene scene;
};

TEST_F(LifecycleTest, CallbacksRunInOrderOverTheFirstFrames) {
    engine::GameObject* o = scene.CreateObject("A");
    Add(o, "a");
    // Attaching alone gives these two; Start waits for the first frame and is not repeated in the
    // second.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    scene.Frame(0.1f);
    scene.Frame(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                 "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndSubtreeFollows) {
    engine::GameObject* parent = scene.CreateObject("P");
    parent->SetActive(false);
    // The child is never deactivated itself: it is inactive only through its parent, and so wakes
    // when the parent does.
    engine::GameObject* child = scene.CreateObject("C", parent);
    Add(parent, "p");
    Add(child, "c");
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    // The parent's component gets both of its calls before the child's gets any.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    g_calls.clear();
    parent->SetActive(true);  // Awake only once
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBeforeFirstFrameStartsOnlyWhenEnabledAgain) {
    engine::GameObject* o = scene.CreateObject("A");
    Recorder* r = Add(o, "a");
    r->SetEnabled(false);
    scene.Frame(0.1f);
    // The frame added nothing: a disabled component gets no Start, but the Start stays due and
    // comes in the first frame after it is enabled.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    g_calls.clear();
    r->SetEnabled(true);
    scene.Frame(0.1f);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    engine::GameObject* a = scene.CreateObject("A");
    engine::GameObject* b = scene.CreateObject("B");
    Recorder* ra = Add(a, "a");
    Add(b, "b");
    scene.Frame(0.1f);
    g_calls.clear();
    engine::Ref<Recorder> ref(ra);
    // a comes before b in the walk, so b is marked destroyed before its own Update is due. The
    // hook keeps pointing at b, so no further frame may run in this test once b is gone.
    ra->onUpdate = [&](Recorder&) { scene.Destroy(b); };
    scene.Frame(0.1f);
    // b still updates in the frame it was destroyed, then goes at the end of the frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate",
                                                 "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_EQ(scene.ObjectCount(), 1u);
    EXPECT_TRUE(ref);
    // Outside a frame the object stays readable after Destroy until FlushDestroyed, which is why
    // IsDestroyed can still be asked. After the flush neither a nor ra may be used; the Ref shows
    // this by turning false.
    scene.Destroy(a);
    EXPECT_TRUE(a->IsDestroyed());
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);  // leaves finds at once
    scene.FlushDestroyed();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ObjectsCreatedDuringTheWalkJoinTheNextFrame) {
    engine::GameObject* a = scene.CreateObject("A");
    Recorder* ra = Add(a, "a");
    scene.Frame(0.1f);
    g_calls.clear();
    ra->onUpdate = [&](Recorder& self) {
        self.onUpdate = nullptr;
        Add(scene.CreateObject("N"), "n");
    };
    scene.Frame(0.1f);
    // Awake and OnEnable happen within a's Update, because Add attaches there. The new component
    // is left out of this frame's LateUpdate too, although that pass starts after it was made.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"a.Update", "n.Awake", "n.OnEnable", "a.LateUpdate"}));
    g_calls.clear();
    scene.Frame(0.1f);
    // The due Start runs ahead of the whole Update pass, not just before n's own Update: n.Start
    // precedes a.Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"n.Start", "a.Update", "n.Update", "a.LateUpdate",
                                                 "n.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAnObjectThatIsLaterInTheWalkSkipsIt) {
    engine::GameObject* a = scene.CreateObject("A");
    engine::GameObject* b = scene.CreateObject("B");
    Recorder* ra = Add(a, "a");
    Add(b, "b");
    scene.Frame(0.1f);
    g_calls.clear();
    // SetActive works at once, unlike Destroy: OnDisable is recorded straight after a.Update, and
    // b gets neither Update nor LateUpdate in this frame.
    ra->onUpdate = [&](Recorder&) { b->SetActive(false); };
    scene.Frame(0.1f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "b.OnDisable", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ReparentingKeepsWorldPosition) {
    engine::GameObject* parent = scene.CreateObject("P");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    engine::GameObject* child = scene.CreateObject("C");
    child->GetTransform().SetPosition({1, 2, 3});
    // With true the world position is kept and the local one recomputed: x becomes (1 - 10) / 2 =
    // -4.5. Had the local x of 1 been kept, the child would have moved to 10 + 2 * 1 = 12.
    child->SetParent(parent, true);
    glm::vec3 p = child->GetTransform().Position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    EXPECT_NEAR(p.z, 3, 1e-5);
    EXPECT_NEAR(child->GetTransform().LocalPosition().x, -4.5f, 1e-5);
    EXPECT_EQ(parent->Find("C"), child);
    EXPECT_EQ(child->Path(), "P/C");
}

TEST_F(LifecycleTest, FindByTagSkipsInactiveObjects) {
    engine::GameObject* a = scene.CreateObject("A");
    engine::GameObject* b = scene.CreateObject("B");
    a->tag = "FarmManager";
    b->tag = "FarmManager";
    a->SetActive(false);
    // a was created first and has the same tag, so only its inactive state makes b the answer.
    EXPECT_EQ(scene.FindWithTag("FarmManager"), b);
    std::vector<engine::GameObject*> all;
    scene.FindObjectsWithTag("FarmManager", all);
    EXPECT_EQ(all.size(), 1u);
}

// Systems hear once that their scene ends, after its objects are gone; one destroyed before the
// scene (a test's system declared after its scene) has left it and hears nothing.
TEST(SceneSystemTest, SystemsHearTheirScenesEndOnceAndOnlyWhileTheyLive) {
    struct Listening : engine::SceneSystem {
        explicit Listening(std::vector<std::string>& heard, std::string name)
            : heard(heard), name(std::move(name)) {}
        void AfterUpdate() override { heard.push_back(name + " frame"); }
        void SceneDestroyed() override { heard.push_back(name + " end"); }
        // A reference, so a copied system writes to the same list under the same name; the list
        // must outlive them all.
        std::vector<std::string>& heard;
        std::string name;
    };
    std::vector<std::string> heard;
    // Declared outside the scene's block so that it is still alive when the scene ends. The scene
    // gets plain pointers and does not own its systems.
    auto kept = std::make_unique<Listening>(heard, "kept");
    std::unique_ptr<Listening> copy;
    {
        engine::Scene scene;
        auto gone = std::make_unique<Listening>(heard, "gone");
        Listening removed(heard, "removed");
        scene.AddSystem(kept.get());
        scene.AddSystem(gone.get());
        scene.AddSystem(&removed);
        scene.RemoveSystem(&removed);
        // Copying a system that is already added must not add the copy: otherwise "kept frame" and
        // "kept end" would be heard twice.
        copy = std::make_unique<Listening>(*kept);  // belongs to no scene, and outlives it
        scene.Frame(1.0f / 60.0f);
        // Destroyed between the two frames, so it is heard in the first frame only and has no
        // "gone end".
        gone.reset();
        scene.Frame(1.0f / 60.0f);
    }
    EXPECT_EQ(heard,
              (std::vector<std::string>{"kept frame", "gone frame", "kept frame", "kept end"}));
}

}  // namespace
