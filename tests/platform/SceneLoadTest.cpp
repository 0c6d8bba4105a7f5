/*
 * Loads scenes and prefabs through the engine and checks the result three ways: the recorded order
 * of component callbacks, the state of objects found by path, and the number of live probes. Probe
 * components write their callbacks to a shared list with Note, and TakeCalls hands that list over
 * and empties it. Tests that compare calls often empty it just before the step they examine.
 * Failure tests first load a good scene, note the probe count, and then require that scene and
 * that count to be unchanged. Scenes come from the fixture folder until Generate moves the content
 * root to a temporary one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/packages/Cutscene.h"
#include "platform/engine/Hook.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectCopy.h"
#include "platform/engine/ObjectHeader.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/SceneLoader.h"
#include "platform/EngineFixture.h"

using namespace dp;
using dptest::Frames;
using dptest::Note;
using dptest::TakeCalls;
using Lines = std::vector<std::string>;

// Counts its live instances, so a failed load can be shown to leave nothing behind.
class SlProbe : public Component {
public:
    // Shared by the whole process and never reset, and the scene in place owns probes too. Tests
    // therefore take a baseline after loading a scene and compare with that, not with 0. It falls
    // in the destructor, not in OnDestroy, so it shows that memory was released and not merely
    // that teardown was announced.
    static inline int live = 0;
    SlProbe() { ++live; }
    ~SlProbe() override { --live; }

    // Set from the scene file and used as the prefix of the probe's recorded calls, as in
    // "world.create". Since OnCreate already uses it, a correct prefix there also shows that
    // fields are filled before the component wakes.
    std::string title;
    float speed = 0;
    Ref<GameObject> spawn;
    Ref<SlProbe> buddy;
    Hook<> onHit;
    // Taken inside OnCreate, as is parentAtCreate, so a test can tell an object that woke in its
    // final place from one that was moved there afterwards.
    std::string pathAtCreate;
    bool parentAtCreate = false;
    // Counted instead of noted, so running frames does not add entries to the call list. Tests
    // compare differences across a number of frames.
    int updates = 0;

    void OnCreate() override {
        pathAtCreate = gameObject()->Path();
        parentAtCreate = transform().parent() != nullptr;
        Note(title, "create");
    }
    void OnEnable() override { Note(title, "enable"); }
    void OnStart() override { Note(title, "start"); }
    void OnUpdate() override { ++updates; }
    void OnDestroy() override { Note(title, "destroy"); }
    // The names given here are the keys a scene file uses and the ones load errors quote. The
    // members left out (pathAtCreate, parentAtCreate, updates) are results of running, not data to
    // load.
    static void Describe(TypeInfo<SlProbe>& t) {
        t.Field("title", &SlProbe::title);
        t.Field("speed", &SlProbe::speed);
        t.Field("spawn", &SlProbe::spawn);
        t.Field("buddy", &SlProbe::buddy);
        t.Field("onHit", &SlProbe::onHit);
    }
};
DP_COMPONENT(SlProbe);

namespace {

// Adds scene helpers to the engine fixture. GoogleTest makes a new fixture object for each test,
// so `generated` starts empty and no two tests share a content folder.
class SceneLoadTest : public dptest::EngineTest {
protected:
    // The base teardown runs first, while the content folder still exists, and the folder is
    // deleted after it. A test that never called Generate has an empty `generated` and nothing to
    // delete.
    void TearDown() override {
        EngineTest::TearDown();
        if (!generated.empty()) std::filesystem::remove_all(generated);
    }
    // Writes a scene file into a content folder of its own (too big to keep among the fixtures) and loads
    // from there from now on.
    void Generate(const std::string& name, const std::string& text) {
        // The first call makes the folder and switches the content root; later calls in the same
        // test only add files to it.
        if (generated.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "dp-scenes-XXXXXX").string();
            // mkdtemp replaces the X's in the buffer itself, so `pattern` holds the real folder
            // name afterwards. `generated` is set after this check, so TearDown is never given a
            // name that was not created.
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            generated = pattern;
            std::filesystem::create_directories(generated + "/scenes");
            // The new root has none of the fixture scenes, yet tests still need "menu" as the good
            // scene to start from or return to. Any other fixture scene, such as "basic", cannot
            // be loaded after Generate unless it is copied here too.
            std::filesystem::copy_file(dptest::FixtureContent() + "/scenes/menu.json",
                                       generated + "/scenes/menu.json");
            Engine::Get().SetContentRoot(generated);
        }
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a caller loads it. An existing file of that name is
        // overwritten.
        std::ofstream(generated + "/scenes/" + name + ".json") << text;
    }
    // `depth` objects, each the only child of the one before.
    static std::string Chain(int depth, const std::string& leaf = R"({"name": "Leaf"})") {
        // Writes the openings, then the leaf, then as many closings, with no recursion, so 100000
        // levels cost only text. Depth 2 gives N holding N holding the leaf; depth 0 makes the
        // leaf the single root.
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += R"({"name": "N", "children": [)";
        text += leaf;
        for (int i = 0; i < depth; ++i)
            text += "]}";
        return R"({"objects": [)" + text + "]}";
    }
    std::string generated;

    // Returns void because ASSERT_TRUE needs it. A failure leaves this helper, not the calling
    // test, and prints the engine's own error text.
    static void Load(const std::string& name) {
        std::string error;
        ASSERT_TRUE(Engine::Get().LoadSceneNow(name, &error)) << error;
    }
    // Gives null when no object is at the path. Many tests use the result unchecked and so rely on
    // the fixture scene having that probe.
    static SlProbe* Probe(const std::string& path) {
        GameObject* go = Engine::Get().FindPath(path);
        return go ? go->GetComponent<SlProbe>() : nullptr;
    }
    // Compares axis by axis, so a failure shows which one is off. The tolerance is absolute and
    // suits the small coordinates used here; it takes up the rounding left by a parent's turn and
    // scale.
    static void ExpectNear(glm::vec3 a, glm::vec3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
};

TEST_F(SceneLoadTest, LoadBuildsObjectsFieldsAndReferencesThenWakesThem) {
    Load("basic");
    // World's component is created and enabled before Car's is created. "spare" is Car's second
    // component and is disabled, so it gets create but no enable. The probe titled "hidden" sits
    // under the inactive World/Hidden and gets no call at all.
    EXPECT_EQ(TakeCalls(),
              (Lines{"world.create", "world.enable", "car.create", "car.enable", "spare.create"}));
    ASSERT_EQ(Engine::Get().ActiveScene()->name, "basic");

    GameObject* world = Engine::Get().FindPath("World");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->tag, "Level");
    EXPECT_EQ(world->layer, 3);
    // The child's offset is turned and scaled by its parent.
    ExpectNear(Engine::Get().FindPath("World/Spawn")->transform.position(), {3, 2, 3});
    EXPECT_FALSE(Engine::Get().FindPath("World/Hidden")->activeSelf());

    SlProbe* w = Probe("World");
    EXPECT_EQ(w->speed, 4.5f);
    // The field's declared type decides what a path resolves to: `spawn` takes the object itself,
    // `buddy` the SlProbe on the object.
    EXPECT_EQ(w->spawn.get(), Engine::Get().FindPath("World/Spawn"));
    EXPECT_EQ(w->buddy.get(), Probe("Car"));
    const auto& carParts = Engine::Get().FindPath("Car")->Components();
    ASSERT_EQ(carParts.size(), 2u);
    EXPECT_FALSE(carParts[1]->enabled());

    // Start is not part of loading but comes with the first frame. The disabled "spare" and the
    // inactive "hidden" are passed over.
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Lines{"world.start", "car.start"}));
}

TEST_F(SceneLoadTest, LoadReplacesTheSceneButKeptObjectsStay) {
    Load("basic");
    // A Ref tests false once its target is gone, so it can be held across the load and asked
    // afterwards, which a raw pointer could not.
    Ref<GameObject> world(Engine::Get().FindPath("World"));
    Ref<SlProbe> car(Probe("Car"));
    KeepAcrossScenes(car->gameObject());
    KeepAcrossScenes(Engine::Get().FindPath("World/Spawn")); // not a root: refused with a warning
    Frames(1);
    TakeCalls();

    Load("menu");
    // Stored because TakeCalls empties the list and several checks below read the same calls.
    const Lines calls = TakeCalls();
    EXPECT_EQ(CountOf(calls, "world.destroy"), 1);
    EXPECT_EQ(CountOf(calls, "car.destroy"), 0);
    EXPECT_TRUE(Before(calls, "world.destroy", "menu.create"));
    EXPECT_FALSE(world);
    ASSERT_TRUE(car);
    // Kept objects move to a scene of their own. FindPath still searches it, but LoadedScenes does
    // not count it, hence the size of 1 below.
    EXPECT_EQ(car->gameObject()->scene(), Engine::Get().KeptScene());
    EXPECT_EQ(Engine::Get().FindPath("Car"), car->gameObject());
    ASSERT_EQ(Engine::Get().LoadedScenes().size(), 1u);
    EXPECT_EQ(Engine::Get().ActiveScene()->name, "menu");

    const int before = car->updates;
    Frames(2);
    EXPECT_EQ(car->updates, before + 2);
}

TEST_F(SceneLoadTest, AsyncLoadReportsProgressAndWaitsToBeAllowedIn) {
    Load("basic");
    Frames(1);
    Ref<SlProbe> world(Probe("World"));
    TakeCalls();

    auto op = Engine::Get().LoadSceneAsync("menu");
    // Must be cleared before the next frame runs, or the load could finish by itself. Progress
    // then goes 0 at the request, 0.5 after one frame, 0.9 after two, and stays at 0.9 until the
    // flag is set again.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress, 0.0f);
    Frames(1);
    EXPECT_EQ(op->progress, 0.5f);
    Frames(1);
    EXPECT_EQ(op->progress, 0.9f);
    const int updates = world->updates;
    Frames(5);
    EXPECT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(world->updates, updates + 5); // the old scene runs on meanwhile
    EXPECT_EQ(Engine::Get().FindPath("Menu"), nullptr);
    EXPECT_TRUE(TakeCalls().empty()); // the new objects are built but asleep

    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_TRUE(op->error.empty());
    // The old scene is torn down completely before the new one wakes, all within one frame. The
    // probe titled "hidden" never had create, so it gets no destroy either.
    EXPECT_EQ(TakeCalls(), (Lines{"world.destroy", "car.destroy", "spare.destroy", "menu.create",
                                  "menu.enable", "menu.start"}));
    EXPECT_FALSE(world);
    EXPECT_EQ(Probe("Menu")->updates, 1); // woken at the start of the frame, so it ran in it
    EXPECT_EQ(Engine::Get().ActiveScene()->name, "menu");
}

TEST_F(SceneLoadTest, AsyncLoadOfABadFileFailsAndKeepsTheCurrentScene) {
    Load("menu");
    const int probes = SlProbe::live;
    LogCapture log;
    // The two fail at different stages: the first has no file to read, while the second is read
    // but holds a reference that leads nowhere. Both must end as a finished operation with an
    // error, not as one that hangs.
    for (const char* name : {"missing_file", "bad_missing_ref"}) {
        auto op = Engine::Get().LoadSceneAsync(name);
        Frames(3);
        EXPECT_TRUE(op->isDone) << name;
        EXPECT_NE(op->error.find(std::string(name) + ".json"), std::string::npos) << op->error;
        EXPECT_TRUE(log.Contains(LogLevel::Error, op->error)) << name;
    }
    EXPECT_EQ(Engine::Get().ActiveScene()->name, "menu");
    EXPECT_NE(Probe("Menu"), nullptr);
    EXPECT_EQ(SlProbe::live, probes);
}

TEST_F(SceneLoadTest, PrefabInstancesTakeOverridesAndResolveTildePathsInsideThemselves) {
    Load("prefabs");
    GameObject* a = Engine::Get().FindPath("CrateA");
    GameObject* b = Engine::Get().FindPath("CrateB");
    ASSERT_TRUE(a && b);
    ExpectNear(a->transform.position(), {5, 0, 0}); // the instance's placement wins
    ExpectNear(b->transform.position(), {0, 1, 0}); // else the prefab's

    SlProbe* pa = Probe("CrateA");
    EXPECT_EQ(pa->title, "crate");
    // Both crates come from one prefab, yet each finds the Handle under its own Lid. A path
    // resolved from the scene's root would not tell the two apart.
    EXPECT_EQ(pa->spawn.get(), Engine::Get().FindPath("CrateA/Lid/Handle"));
    EXPECT_EQ(pa->buddy.get(), Probe("CrateA/Lid"));
    SlProbe* pb = Probe("CrateB");
    EXPECT_EQ(pb->title, "b");
    EXPECT_EQ(pb->spawn.get(), Engine::Get().FindPath("CrateB/Lid/Handle"));
    EXPECT_EQ(Probe("CrateB/Lid")->speed, 9.0f);
    // An override may point outside its instance: CrateB's lid refers to CrateA's.
    EXPECT_EQ(Probe("CrateB/Lid")->buddy.get(), Probe("CrateA/Lid"));
    // CrateB's override set its own lid's speed to 9; CrateA's lid keeps 1, so overrides do not
    // write into what the instances share.
    EXPECT_EQ(Probe("CrateA/Lid")->speed, 1.0f);
    EXPECT_FALSE(Engine::Get().FindPath("CrateB/Lid/Handle")->activeSelf());
    EXPECT_NE(Engine::Get().FindPath("CrateB/Sticker"), nullptr);
    EXPECT_EQ(Probe("Shelf")->spawn.get(), Engine::Get().FindPath("CrateB/Lid/Handle"));
    EXPECT_EQ(Probe("Shelf")->buddy.get(), pa);

    // Each instance's hook is wired to its own handle.
    GameObject* handleA = Engine::Get().FindPath("CrateA/Lid/Handle");
    ASSERT_TRUE(handleA->activeSelf());
    // CrateA is the one to try, since CrateB's handle is already switched off by its override and
    // could show no change.
    Probe("CrateA/Lid")->onHit.Invoke();
    EXPECT_FALSE(handleA->activeSelf());
}

TEST_F(SceneLoadTest, InstantiatedPrefabWakesAsARootOfTheScene) {
    Load("menu");
    TakeCalls();
    std::string error;
    // The crate wakes inside this call, so create and enable are recorded with no frame run. With
    // no parent given it becomes the last root, beside the one "menu" has.
    GameObject* crate = InstantiatePrefab("crate", nullptr, error);
    ASSERT_NE(crate, nullptr) << error;
    EXPECT_EQ(TakeCalls(), (Lines{"crate.create", "crate.enable", "lid.create", "lid.enable"}));
    EXPECT_EQ(crate->scene(), Engine::Get().ActiveScene());
    EXPECT_EQ(crate->transform.parent(), nullptr);
    EXPECT_EQ(Engine::Get().ActiveScene()->Roots().back(), crate);
    EXPECT_EQ(Engine::Get().ActiveScene()->Roots().size(), 2u);
    SlProbe* p = crate->GetComponent<SlProbe>();
    // Had the crate woken under some temporary parent and been moved later, the path would be
    // longer here and parentAtCreate true.
    EXPECT_EQ(p->pathAtCreate, "Crate");
    EXPECT_FALSE(p->parentAtCreate);
    EXPECT_EQ(p->spawn.get(), Engine::Get().FindPath("Crate/Lid/Handle"));

    const int probes = SlProbe::live;
    LogCapture log;
    // The failure is reported by a null result and the error text, and the parts built before the
    // fault was found are released again.
    EXPECT_EQ(InstantiatePrefab("broken", nullptr, error), nullptr);
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_EQ(SlProbe::live, probes);
}

struct BadFile {
    const char* scene;
    // Fragments that must occur somewhere in the error, in any order. Quotes belong to the match:
    // 'World/Car' with its closing quote does not match a deeper path such as 'World/Car/Wheel'.
    std::vector<std::string> mentions; // the error names each of these
};

TEST_F(SceneLoadTest, MalformedFilesGiveOneErrorNamingFileObjectAndFieldAndLeaveNothingBehind) {
    // Misspelt keys such as "objcts", "positon" and "overides" stand for what the scene files
    // contain, so correcting them here breaks their cases. In the last two cases the error names
    // the prefab's file, where the mistake lies, and not the scene that uses it.
    const std::vector<BadFile> cases = {
        {"missing_file", {"missing_file.json"}},
        {"bad_json", {"bad_json.json", "not valid JSON"}},
        {"bad_shape", {"bad_shape.json", "\"objects\""}},
        // A generated scene's note is a string, beside the objects only, and changes no other error.
        {"bad_generated", {"bad_generated.json", "\"generated\" must be a string"}},
        {"bad_top_key", {"bad_top_key.json", "unknown top-level key \"objcts\""}},
        {"bad_generated_entry", {"bad_generated_entry.json", "'World'", "unknown key \"generated\""}},
        {"bad_generated_position", {"bad_generated_position.json", "'World/Car'", "\"position\""}},
        {"bad_entry", {"bad_entry.json", "must be an object"}},
        {"bad_unknown_type", {"bad_unknown_type.json", "'World/Player'", "NoSuchThing"}},
        {"bad_unknown_field", {"bad_unknown_field.json", "'World/Car'", "'sped'"}},
        {"bad_wrong_type", {"bad_wrong_type.json", "'World/Car'", "'speed'"}},
        {"bad_missing_ref", {"bad_missing_ref.json", "'World/Car'", "'spawn'", "Nowhere/Spot"}},
        {"bad_ref_component", {"bad_ref_component.json", "'World/Car'", "'buddy'", "'World'"}},
        {"bad_hook_target", {"bad_hook_target.json", "'World/Car'", "'onHit'", "Ghost"}},
        {"bad_hook_method", {"bad_hook_method.json", "'World/Car'", "'onHit'", "Explode"}},
        {"bad_hook_arg", {"bad_hook_arg.json", "'World/Car'", "'onHit'", "SetActive"}},
        {"bad_enabled", {"bad_enabled.json", "'World/Car'", "\"enabled\""}},
        {"bad_position", {"bad_position.json", "'World/Car'", "\"position\""}},
        {"bad_unknown_key", {"bad_unknown_key.json", "'World/Car'", "\"positon\""}},
        {"bad_child_name", {"bad_child_name.json", "'World'", "\"name\""}},
        {"bad_override_child", {"bad_override_child.json", "'CrateA'", "Lid/Nope"}},
        {"bad_override_field", {"bad_override_field.json", "'CrateA/Lid'", "'speed'"}},
        {"bad_missing_prefab", {"bad_missing_prefab.json", "'Ghost'", "nope.json"}},
        {"bad_instance_name", {"bad_instance_name.json", "\"name\""}},
        {"bad_instance_position", {"bad_instance_position.json", "'CrateA'", "\"position\""}},
        {"bad_instance_key", {"bad_instance_key.json", "'CrateA'", "\"overides\""}},
        {"bad_prefab_inner", {"broken.json", "'B1/Inner'", "'speed'"}},
        {"bad_prefab_loop", {"loop.json", "'Again'", "contains itself"}},
    };
    Load("menu");
    const int probes = SlProbe::live;
    for (const BadFile& c : cases) {
        // Made anew for each case, so the check below sees this load's lines alone: exactly one,
        // equal to the returned error.
        LogCapture log;
        std::string error;
        EXPECT_FALSE(Engine::Get().LoadSceneNow(c.scene, &error)) << c.scene;
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << c.scene << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(log.Lines(), (std::vector<LogLine>{{LogLevel::Error, error}})) << c.scene;
        // Checked inside the loop against the same baseline, so the first scene to leak is named.
        EXPECT_EQ(SlProbe::live, probes) << c.scene << " left objects behind";
        EXPECT_EQ(Engine::Get().ActiveScene()->name, "menu") << c.scene;
        EXPECT_EQ(Engine::Get().LoadedScenes().size(), 1u) << c.scene;
    }
    EXPECT_EQ(TakeCalls(), (Lines{"menu.create", "menu.enable"})); // nothing from the bad files ever woke
}

// An object's header is read as fields are: a number past a float's range (which would load as infinity) or
// past an int's is refused, and each wrong value is said with what was found.
TEST_F(SceneLoadTest, HeaderValuesAreReadAndRefusedAsFieldValuesAre) {
    // The largest float is about 3.4e38 and the largest 32-bit integer 2147483647, so 1e39 and
    // 3000000000 are just too big. The error text starts with ":" for a header value and with ",
    // component" for a field, because it is joined directly to the object's name.
    struct Case {
        const char* scene;
        const char* object; // the car's entry after its name
        const char* error;  // after "SCENE.json: object 'World/Car'"
    } cases[] = {
        {"huge_position", R"("position": [1e39, 0, 0])",
         R"(: "position" must be an array of 3 numbers a float holds, not 1e+39)"},
        {"huge_rotation", R"("rotation": [0, -1e39, 0])",
         R"(: "rotation" must be an array of 3 numbers a float holds, not -1e+39)"},
        {"huge_scale", R"("scale": [1, 1, 1e300])",
         R"(: "scale" must be an array of 3 numbers a float holds, not 1e+300)"},
        {"huge_field", R"("components": [{"type": "SlProbe", "speed": 1e39}])",
         ", component SlProbe, field 'speed' must be a number, not 1e+39"},
        {"huge_layer", R"("layer": 3000000000)", R"(: "layer" must be a 32-bit integer, not 3000000000)"},
        {"short_position", R"("position": [1, 2])",
         R"(: "position" must be an array of 3 numbers, not an array of 2 elements)"},
        {"word_scale", R"("scale": [1, "2", 1])",
         R"(: "scale" must be an array of 3 numbers, not an array of 3 elements)"},
        {"flat_rotation", R"("rotation": 90)",
         R"(: "rotation" must be an array of 3 angles in degrees or 4 quaternion numbers, not 90)"},
        {"number_tag", R"("tag": 5)", R"(: "tag" must be a string, not 5)"},
        {"word_active", R"("active": "yes")", R"(: "active" must be true or false, not a string of 3 bytes)"},
    };
    // The closing text ends, in order, Car, the children list, World, the objects list and the
    // file, so each case supplies just the inside of Car's entry.
    for (const Case& c : cases)
        Generate(c.scene, std::string(R"({"objects": [{"name": "World", "children": [{"name": "Car", )") +
                              c.object + "}]}]}");
    // 3.4e38 lies just under the float limit. 1e-45 is below the smallest positive float, about
    // 1.4e-45, but rounds up to it and not down to 0.
    Generate("largest",
             R"({"objects": [{"name": "Car", "position": [3.4e38, -3.4e38, 0], "scale": [1e-45, 1, 1]}]})");
    Load("menu");
    const int probes = SlProbe::live;
    for (const Case& c : cases) {
        LogCapture log;
        std::string error;
        EXPECT_FALSE(Engine::Get().LoadSceneNow(c.scene, &error)) << c.scene;
        // Compares the whole message, unlike the fragments used for the malformed files, so any
        // change of wording must be made here as well.
        EXPECT_EQ(error, generated + "/scenes/" + c.scene + ".json: object 'World/Car'" + c.error);
        EXPECT_EQ(log.Lines(), (std::vector<LogLine>{{LogLevel::Error, error}})) << c.scene;
        EXPECT_EQ(SlProbe::live, probes) << c.scene;
        EXPECT_EQ(Engine::Get().ActiveScene()->name, "menu") << c.scene;
    }
    Load("largest"); // the ends of the float range still load
    const glm::vec3 at = Engine::Get().FindPath("Car")->transform.localPosition;
    EXPECT_EQ(at, glm::vec3(3.4e38f, -3.4e38f, 0));

    // A turn is three angles in degrees, or a quaternion (x, y, z, w) as a rotation field takes it.
    Generate("turned", R"({"objects": [{"name": "ByAngles", "rotation": [0, 90, 0]},
                                       {"name": "ByQuaternion", "rotation": [0, 0.70710678, 0, 0.70710678]}]})");
    Load("turned");
    const glm::quat byAngles = Engine::Get().FindPath("ByAngles")->transform.localRotation;
    const glm::quat byQuaternion = Engine::Get().FindPath("ByQuaternion")->transform.localRotation;
    // For unit quaternions the dot product is 1 when they are equal. A quarter turn about y is (0,
    // sin 45°, 0, cos 45°), which is where 0.70710678 comes from. The negated quaternion is the
    // same turn but would give -1 and fail.
    EXPECT_NEAR(glm::dot(byAngles, byQuaternion), 1.0f, 1e-6f);
}

// A copy is its source again, asleep until its caller wakes it: the header, every field (a reference keeping
// its target, a hook its wired listeners), the components' switches, the children with their own.
TEST_F(SceneLoadTest, ACopyTakesItsSourcesHeaderFieldsReferencesHooksAndChildren) {
    Load("basic");
    GameObject* world = Engine::Get().FindPath("World");
    GameObject* hidden = Engine::Get().FindPath("World/Hidden");
    // Gives the hook a listener with a visible effect: invoking it switches World/Hidden on. It
    // must be added before the copy is made, since the copy takes the listeners present at that
    // moment.
    Probe("World")->onHit.persistent.push_back(
        {Ref<GameObject>(hidden), "GameObject", "SetActive", true, true});
    TakeCalls();

    GameObject* copy = CopyObject(*world, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_TRUE(TakeCalls().empty()) << "nothing in the copy woke";
    // Only the top object of a copy is switched off. The children are compared below with their
    // sources' headers unchanged, active flag included.
    ObjectHeader expected = ObjectHeader::Of(*world);
    expected.active = false;
    EXPECT_EQ(ObjectHeader::Of(*copy), expected);
    ASSERT_EQ(copy->transform.childCount(), 2);
    EXPECT_EQ(ObjectHeader::Of(*copy->transform.GetChild(0)->gameObject()),
              ObjectHeader::Of(*Engine::Get().FindPath("World/Spawn")));
    EXPECT_EQ(ObjectHeader::Of(*copy->transform.GetChild(1)->gameObject()), ObjectHeader::Of(*hidden));

    auto* probe = copy->GetComponent<SlProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->title, "world");
    EXPECT_EQ(probe->speed, 4.5f);
    // References are copied as they are, so the copy points at the source's Spawn and not at its
    // own child of the same name.
    EXPECT_EQ(probe->spawn.get(), Engine::Get().FindPath("World/Spawn"));
    EXPECT_EQ(probe->buddy.get(), Probe("Car"));
    probe->onHit.Invoke();
    EXPECT_TRUE(hidden->activeSelf()) << "the copied listener reached the source's target";
    EXPECT_EQ(TakeCalls(), (Lines{"hidden.create", "hidden.enable"}));

    // `car` is the copy, not the scene's Car. Given a parent, it is placed under World, and it too
    // stays asleep until SetActive below.
    GameObject* car = CopyObject(*Engine::Get().FindPath("Car"), &world->transform);
    ASSERT_EQ(car->Components().size(), 2u);
    EXPECT_TRUE(car->Components()[0]->enabled());
    EXPECT_FALSE(car->Components()[1]->enabled());
    EXPECT_EQ(car->Path(), "World/Car");
    // The first activation does what loading does for a scene object: the disabled second
    // component gets create but no enable.
    car->SetActive(true);
    EXPECT_EQ(TakeCalls(), (Lines{"car.create", "car.enable", "spare.create"}));
}

TEST_F(SceneLoadTest, FilesNestedTooDeepAreRefusedWithAClearError) {
    Generate("deep", Chain(100000));
    // Here the nesting is inside a field's value and not in the object tree, so the limit has to
    // hold for any JSON in the file.
    Generate("deep_value", Chain(0, R"({"name": "Car", "components": [{"type": "SlProbe", "title": )" +
                                        std::string(100000, '[') + std::string(100000, ']') + "}]}"));
    // Comes to 63 levels: 2 for the file's object and its list, 2 for each of the 30 N's, and 1
    // for the leaf. A chain of 31 would reach 65 and be refused.
    Generate("fairly_deep", Chain(30));
    Load("menu");
    const int probes = SlProbe::live;
    for (const char* name : {"deep", "deep_value"}) {
        LogCapture log;
        std::string error;
        EXPECT_FALSE(Engine::Get().LoadSceneNow(name, &error)) << name;
        EXPECT_NE(error.find(std::string(name) +
                             ".json: not valid JSON: arrays and objects are nested deeper "
                             "than 64 levels"),
                  std::string::npos)
            << error;
        EXPECT_EQ(log.Lines(), (std::vector<LogLine>{{LogLevel::Error, error}})) << name;
        EXPECT_EQ(SlProbe::live, probes) << name;
        EXPECT_EQ(Engine::Get().ActiveScene()->name, "menu") << name;
    }
    Load("fairly_deep"); // within the limit, as deep as any content is likely to go
    std::string path = "N";
    // Starts at 1 because the path already holds the first N, which gives 30 in all before the
    // leaf.
    for (int i = 1; i < 30; ++i)
        path += "/N";
    EXPECT_NE(Engine::Get().FindPath(path + "/Leaf"), nullptr);
}

// Notes its own teardown, and whether the children its parent still lists (at either end) are alive.
class SlSibling : public Component {
public:
    void OnDestroy() override {
        // Relies on the parent and its child list being intact during teardown. Looking at the two
        // ends keeps the cost per child constant. As children go first to last, the front one has
        // already had its call, so finding it alive shows that nothing is freed until the others
        // have been told.
        const auto& siblings = transform().parent()->children();
        const bool alive =
            siblings.front()->gameObject()->IsAlive() && siblings.back()->gameObject()->IsAlive();
        // A freed sibling changes the recorded text, so the comparison in the test below fails and
        // shows which child met it.
        Note(gameObject()->name, alive ? "destroy" : "destroy among freed siblings");
    }
};
DP_COMPONENT(SlSibling);

TEST_F(SceneLoadTest, AWideSceneTearsDownEveryChildFirstToLast) {
    constexpr int kChildren = 20000;
    std::string children;
    for (int i = 0; i < kChildren; ++i)
        children += std::string(i ? "," : "") + R"({"name": "c)" + std::to_string(i) +
                    R"(", "components": [{"type": "SlSibling"}]})";
    Generate("wide", R"({"objects": [{"name": "Parent", "children": [)" + children + "]}]}");
    Load("wide");
    ASSERT_EQ(Engine::Get().FindPath("Parent")->transform.childCount(), kChildren);
    TakeCalls();

    Load("menu");
    const Lines calls = TakeCalls();
    // The two extra calls are menu's create and enable, which come after the last child's destroy,
    // so call i belongs to child i.
    ASSERT_EQ(calls.size(), size_t(kChildren) + 2);
    for (int i = 0; i < kChildren; ++i)
        ASSERT_EQ(calls[i], "c" + std::to_string(i) + ".destroy");
    EXPECT_EQ(Engine::Get().FindPath("Parent"), nullptr);
}

TEST_F(SceneLoadTest, ASecondLoadUnderWayIsRefusedAndMemoryStaysFlat) {
    Load("menu");
    const int probes = SlProbe::live;
    // Pair 0 loads "basic", pair 1 "menu", and so on, so each accepted load really replaces a
    // different scene. Fifty rounds let even a small leak per refusal add up.
    for (int pair = 0; pair < 50; ++pair) {
        auto first = Engine::Get().LoadSceneAsync(pair % 2 ? "menu" : "basic");
        first->allowSceneActivation = false;
        Frames(1);
        LogCapture log;
        // The refusal is immediate: the operation comes back done, with an error, before any frame
        // runs. It is logged as a warning and the first load is not disturbed.
        auto second = Engine::Get().LoadSceneAsync("prefabs");
        ASSERT_TRUE(second->isDone) << pair;
        EXPECT_FALSE(second->error.empty());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Scene 'prefabs' is not loaded: '" + first->sceneName +
                                                        "' is still loading"))
            << pair;
        Frames(3);
        first->allowSceneActivation = true;
        Frames(1);
        ASSERT_TRUE(first->isDone) << pair;
        EXPECT_EQ(Engine::Get().ActiveScene()->name, first->sceneName);
    }
    // Returns to the scene the baseline was taken in, so the two counts can be compared.
    Load("menu");
    EXPECT_EQ(SlProbe::live, probes) << "nothing built for a refused load is left";
    auto after = Engine::Get().LoadSceneAsync("basic");
    EXPECT_FALSE(after->isDone) << "a load after the last one is taken";
    EXPECT_TRUE(after->error.empty());
}

// An instance's list replaces its prefab's: the references read into the prefab's elements go with them (a
// list that grows moves its storage, so the old ones would be written into freed memory).
TEST_F(SceneLoadTest, AnOverriddenListTakesOnlyItsOwnReferences) {
    Load("reel_override");
    GameObject* reel = Engine::Get().FindPath("Reel");
    ASSERT_NE(reel, nullptr);
    auto* cutscene = reel->GetComponent<Cutscene>();
    ASSERT_NE(cutscene, nullptr);
    ASSERT_EQ(cutscene->tracks.size(), 3u);
    const char* expected[] = {"B", "A", "B"};
    for (size_t i = 0; i < 3; ++i) {
        // Checked before the name is read, because an empty reference has no object to follow.
        ASSERT_TRUE(cutscene->tracks[i].target) << i;
        EXPECT_EQ(cutscene->tracks[i].target->name, expected[i]) << i;
    }
}

TEST_F(SceneLoadTest, APathGivenAsASceneNameLoadsNothing) {
    Load("menu");
    // "../scenes/menu" and "menu/../basic" would lead to scene files that exist, so the refusal
    // must come from the name's form and not from a missing file. The empty name is refused by the
    // same rule.
    for (const char* name : {"../scenes/menu", "/etc/passwd", "menu/../basic", "", "a b"}) {
        LogCapture log;
        auto op = Engine::Get().LoadSceneAsync(name);
        EXPECT_TRUE(op->isDone) << name;
        EXPECT_NE(op->error.find("is not loaded: a scene name has only letters"), std::string::npos) << name;
        EXPECT_FALSE(Engine::Get().LoadSceneNow(name)) << name;
        Frames(2);
        EXPECT_EQ(Engine::Get().ActiveScene()->name, "menu") << name;
    }
    EXPECT_TRUE(Engine::IsSceneName("gameplay"));
    EXPECT_TRUE(Engine::IsSceneName("bad_json"));
}

TEST_F(SceneLoadTest, ALoadNothingWaitsForAnyMoreIsDroppedWithWhatItBuilt) {
    Load("menu");
    const int probes = SlProbe::live;
    {
        // `held` is the caller's only hold on the load, and the braces end it while the load is
        // still waiting at 0.9.
        auto held = Engine::Get().LoadSceneAsync("basic");
        held->allowSceneActivation = false;
        Frames(3);
        EXPECT_EQ(held->progress, 0.9f);
        EXPECT_GT(SlProbe::live, probes) << "built, waiting to be let in";
    } // its caller is gone (a loader destroyed with its scene): nobody can let it in now
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Scene 'basic' is not loaded: nothing waits for it any more"));
    EXPECT_EQ(SlProbe::live, probes);
    EXPECT_EQ(Engine::Get().ActiveScene()->name, "menu");
    // The dropped load no longer blocks a new one. `next` has to be kept in a variable, since
    // letting go of it would drop this load as well. Two frames build the scene and the third lets
    // it in.
    auto next = Engine::Get().LoadSceneAsync("basic");
    Frames(3);
    EXPECT_TRUE(next->isDone);
    EXPECT_EQ(Engine::Get().ActiveScene()->name, "basic");
}

} // namespace
