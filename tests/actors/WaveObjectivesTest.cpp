// The wave sequencer stepping through the objective sets of the courier run's asset.
#include <fstream>
#include "actors/LvLManager.h"
#include "core/Harness.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"

namespace dp::test {
namespace {

// A sequencer out past the city's wall with three destinations in a row and a runner to move along them.
struct Waves : InCity {
    LvLManager* lvl = nullptr;
    GameObject* runner = nullptr;
    std::vector<GameObject*> places;
    int announced = 0;
    int listener = 0;
    // The object stays inactive while its fields are filled in, because the component starts up
    // when the object is activated and reads its settings then. The stored set number therefore
    // has to be written first too. Activating earlier would start the sequencer without
    // destinations or objectives.
    explicit Waves(int set, const std::string& asset = "CourierRun") {
        Prefs::SetInt("FreeModeSet", set);
        GameObject* go = GameObject::Create("Waves");
        go->SetActive(false);
        lvl = go->AddComponent<LvLManager>();
        lvl->_levelObjective = asset;
        runner = GameObject::Create("Runner");
        // The runner starts at x = 0 and the places stand at 100, 200 and 300 on the same line, so
        // on the way to the first place the x position is also the percentage covered.
        runner->transform.SetPosition({0, 0, 60});
        lvl->ActivePlayer = Ref<GameObject>(runner);
        for (int i = 0; i < 3; ++i) {
            GameObject* p = GameObject::Create("Place" + std::to_string(i));
            p->transform.SetPosition({100.0f * (i + 1), 0, 60});
            p->SetActive(false);
            places.push_back(p);
            lvl->Destination.push_back(Ref<GameObject>(p));
        }
        lvl->KillCut = {{nullptr, 3.0f}, {nullptr, 4.5f}};
        // The event is shared by all sequencers and outlives this fixture, so the handle is kept
        // for the destructor to remove.
        listener = LvLManager::ObjectiveCompleted.Add([this](GameObject*) { ++announced; });
        go->SetActive(true);
        h.Do("frames 2");
    }
    // The listener captures this fixture. Left in place, it would be called on a destroyed object
    // as soon as a later test completes an objective.
    ~Waves() { LvLManager::ObjectiveCompleted.Remove(listener); }
};

TEST(WaveObjectives, ASetOfDestinationsStepsThroughAndAnnouncesEachCompletion) {
    Waves w(1);
    LvLManager& lvl = *w.lvl;
    EXPECT_EQ(LvLManager::Instance.get(), &lvl);
    // The total is the sum of the times in KillCut, 3.0 + 4.5.
    EXPECT_FLOAT_EQ(lvl.totaltime, 7.5f);
    EXPECT_EQ(lvl.LvlNum, 0);
    ASSERT_EQ(lvl.ActiveObjectives.size(), 3u);
    EXPECT_TRUE(lvl.isDestType());

    // Activating moves the index from -1 to 0 and switches that destination on. Until then all the
    // places are inactive.
    lvl.ActivateObj();
    EXPECT_TRUE(w.places[0]->activeSelf());
    EXPECT_FALSE(lvl.isDestinationComplete);
    EXPECT_EQ(lvl.DestinationIndex, 0);
    w.h.Do("frames 2");
    // 50 of the 100 to the first place reads as 50, since progress is a percentage and not a
    // distance.
    w.runner->transform.SetPosition({50, 0, 60});
    w.h.Do("frames 2");
    EXPECT_NEAR(lvl.progress, 50, 0.5f) << "half the way from where it started";
    EXPECT_FALSE(lvl.Called) << "no waves in this set";

    // The first destination was already activated above, so the loop activates only the second and
    // third. Completion is reported by a direct call here and does not depend on the runner
    // arriving.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) lvl.ActivateObj();
        EXPECT_TRUE(w.places[i]->activeSelf()) << i;
        lvl.DestinationComplete(w.places[i]);
        EXPECT_EQ(w.announced, i + 1);
        // The reached place is destroyed, and after one frame a search by name no longer finds it.
        w.h.Do("frames 1");
        EXPECT_FALSE(Engine::Get().FindPath("Place" + std::to_string(i))) << "reached and removed";
    }
    EXPECT_EQ(lvl.ActiveObjectiveId, 2) << "the last objective stays current";
    EXPECT_TRUE(w.h.Logged("info: GameWin"));
    EXPECT_EQ(w.h.CountLogged("info: GameWin"), 1);
    // The level's end is a delayed call that is still pending here. Running 1.6 seconds takes it
    // past its time, after which it must not be pending any more.
    EXPECT_TRUE(lvl.IsInvoking("LvlCompleted"));
    w.h.Do("run 1.6");
    EXPECT_FALSE(lvl.IsInvoking("LvlCompleted"));
    // A call after the last objective must leave the index at 2, as 3 would be outside the list of
    // destinations.
    lvl.ActivateObj();
    EXPECT_EQ(lvl.DestinationIndex, 2) << "no further destination to activate";
}

TEST(WaveObjectives, AWaveFallsDueAtItsShareOfTheWayAndThenDestinationsAreIgnored) {
    Waves w(2);
    LvLManager& lvl = *w.lvl;
    lvl.ActivateObj();
    // With 100 to cover, a share of 40 falls due at x = 40. The positions 39 and 40.5 below lie on
    // either side of it.
    EXPECT_EQ(lvl.SpawnData.ProgressToSpawn, 40);
    w.h.Do("frames 2");
    w.runner->transform.SetPosition({39, 0, 60});
    w.h.Do("frames 2");
    EXPECT_FALSE(lvl.Called);
    w.runner->transform.SetPosition({40.5f, 0, 60});
    w.h.Do("frames 1");
    EXPECT_TRUE(lvl.Called) << "the frame 40 % of the way is covered";
    // Once Called is set, the report has no effect at all: the place is still there a frame later
    // and nothing is announced.
    lvl.DestinationComplete(w.places[0]);
    w.h.Do("frames 1");
    EXPECT_TRUE(Engine::Get().FindPath("Place0")) << "ignored once a wave is due";
    EXPECT_EQ(w.announced, 0);

    // Kills count towards the kill amount of the wave in force (3 in the asset); only a completed destination
    // lets a wave complete.
    EXPECT_EQ(lvl.SpawnData.KillAmount, 0) << "the threshold record carries the progress share only";
    // Three kills reach the wave's amount, but no destination is complete, so they are counted
    // without finishing the wave.
    for (int i = 0; i < 3; ++i)
        lvl.OnEnemyKilled();
    EXPECT_EQ(lvl._KillCounter, 3);
    EXPECT_FALSE(w.h.Logged("info: WaveComplete1"));
    // The counter already stands at 3 and is set back by hand, so that the third kill below is the
    // one that completes the wave.
    lvl._KillCounter = 0;
    // Set directly, because DestinationComplete is ignored while a wave is due.
    lvl.isDestinationComplete = true;
    lvl.OnEnemyKilled();
    lvl.OnEnemyKilled();
    EXPECT_FALSE(w.h.Logged("info: WaveComplete1")) << "two of three";
    lvl.OnEnemyKilled();
    EXPECT_TRUE(w.h.Logged(
        "info: ActiveObjectives[ActiveObjectiveId].ObjType == LevelObjectives._objType.DestinationTrue"));
    EXPECT_EQ(w.h.CountLogged("info: WaveComplete1"), 1);
    EXPECT_EQ(w.announced, 0) << "the wave count is never reached";

    // The next objective (clear the road, five kills) counts its own.
    lvl.ObjectiveComplete(nullptr);
    EXPECT_EQ(lvl._KillCounter, 0);
    for (int i = 0; i < 5; ++i)
        lvl.OnEnemyKilled();
    // The log keeps everything since the start, so 2 means one completion for each of the two
    // objectives.
    EXPECT_EQ(w.h.CountLogged("info: WaveComplete1"), 2);
    EXPECT_TRUE(w.h.Logged(
        "info: ActiveObjectives[ActiveObjectiveId].ObjType == LevelObjectives._objType.DestinationFalse"));
}

TEST(WaveObjectives, ASetTheAssetDoesNotHoldIsOneErrorAndLeavesTheSequencerIdle) {
    std::string error;
    const auto asset = LevelObjectives::Load("CourierRun", error);
    ASSERT_TRUE(asset) << error;
    // The number of sets is read from the asset itself, so the test stays right when sets are
    // added to it.
    const int held = static_cast<int>(asset->LevelsObjects.size());
    // Sets are numbered from 1, so 0 and one past the number held are the nearest values outside
    // the range on either side.
    for (int set : {0, -1, held + 1}) {
        Waves w(set);
        EXPECT_EQ(w.h.CountLogged("error: LvLManager on Waves: objective set " + std::to_string(set) +
                                  " (\"FreeModeSet\") is not in CourierRun, which holds " +
                                  std::to_string(held) + "; no objectives are active"),
                  1)
            << set;
        EXPECT_TRUE(w.lvl->ActiveObjectives.empty());
        EXPECT_FALSE(w.lvl->isDestType());
        // With no objectives active, each of these calls has to return without touching the lists.
        // The checks below show that no place is switched on, the index stays at -1 and nothing is
        // announced or won.
        w.lvl->ActivateObj();
        w.lvl->DestinationComplete(w.places[0]);
        w.lvl->ObjectiveComplete(nullptr);
        w.h.Do("frames 1");
        EXPECT_FALSE(w.places[0]->activeSelf());
        EXPECT_EQ(w.lvl->DestinationIndex, -1);
        EXPECT_EQ(w.announced, 0);
        EXPECT_FALSE(w.h.Logged("info: GameWin"));
    }
    // Set 1 exists in the usual asset, so the only thing wrong here is the file name.
    Waves missing(1, "NoSuchObjectives");
    EXPECT_TRUE(missing.h.Logged("error: LvLManager on Waves: " + Engine::Get().ContentRoot() +
                                 "/objectives/NoSuchObjectives.json: no such objective asset"));
}

// An asset is authored: a value no enumeration holds, or a list longer than any level needs, is refused with
// the file and the place in it, and the manager then runs without objectives as for a missing asset.
TEST(ObjectiveAsset, UnknownTypesAndOversizedListsAreErrorsNamingTheFileAndThePlace) {
    TempFolder dir;
    const std::string file = dir.path + "/Bad.json";
    // Joins n copies with commas, so "{}" three times gives "{},{},{}". Zero copies give an empty
    // string, which still makes a valid empty list.
    auto repeat = [](const std::string& item, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i)
            out += (i ? "," : "") + item;
        return out;
    };
    // The members follow ObjType directly, so they have to begin with their own comma.
    auto objective = [](const std::string& members) { return "{\"ObjType\":0" + members + "}"; };
    auto asset = [](const std::string& objectives) {
        return "{\"LevelsObjects\":[{\"Name\":\"A\",\"Objective\":[" + objectives + "]}]}";
    };
    struct Case {
        std::string text;
        std::string error; // after "FILE: "
    };
    // The faulty objective comes second, after an empty one that is accepted. An error naming
    // index 1 thus shows that the place is really counted.
    const std::string at = "LevelsObjects[0].Objective[1]";
    // The 200000 waves take 599999 bytes, at two for each item and one for each comma. That keeps
    // the file below the size limit, so the error must come from the count. The lists of 257 are
    // one over the limit of 256.
    for (const Case& c : {
             Case{asset("{},{\"ObjType\":99}"),
                  at + ".ObjType is 99, which is no objective type (0 Destination, 1 KillObj)"},
             Case{asset("{},{\"ObjType\":-2147483648}"),
                  at + ".ObjType is -2147483648, which is no objective type (0 Destination, 1 KillObj)"},
             Case{asset("{},{\"Wave\":[{},{\"EnemyData\":{\"KillType\":7}}]}"),
                  at + ".Wave[1].EnemyData.KillType is 7, which is no kill type (0 Any to 6 Boss)"},
             Case{asset("{},{\"Wave\":[{\"SpawnData\":{\"SpawnLoc\":2}}]}"),
                  at + ".Wave[0].SpawnData.SpawnLoc is 2, which is no spawn place (0 GivenTransforms, 1 "
                       "NearPlayer)"},
             Case{asset("{},{\"Wave\":[{\"SpawnData\":{\"SpawnOrder\":-1}}]}"),
                  at + ".Wave[0].SpawnData.SpawnOrder is -1, which is no spawn order (0 Random, 1 Linear)"},
             Case{asset(objective(",\"Wave\":[" + repeat("{}", 200000) + "]")),
                  "LevelsObjects[0].Objective[0].Wave holds 200000 waves; at most 256"},
             Case{asset(objective(",\"ObjStory\":{\"StoryText\":[" + repeat("\"a\"", 257) + "]}")),
                  "LevelsObjects[0].Objective[0].ObjStory.StoryText holds 257 texts; at most 256"},
             Case{asset(repeat("{}", 257)), "LevelsObjects[0].Objective holds 257 objectives; at most 256"},
             Case{"{\"LevelsObjects\":[" + repeat("{}", 257) + "]}",
                  "LevelsObjects holds 257 sets; at most 256"},
         }) {
        // The stream is a temporary that closes at the end of the statement, so the text is fully
        // written before it is read back. Truncating removes what is left of a longer case before
        // it.
        std::ofstream(file, std::ios::trunc) << c.text;
        std::string error;
        EXPECT_FALSE(LevelObjectives::Read(file, error)) << c.error;
        EXPECT_EQ(error, file + ": " + c.error);
    }
    // A million story texts: the file alone is past any asset's size and is not read.
    std::ofstream(file, std::ios::trunc)
        << asset(objective(",\"ObjStory\":{\"StoryText\":[" + repeat("\"\"", 1000000) + "]}"));
    std::string error;
    // Each empty text takes two bytes and a comma, so the file is about 3000000 bytes against a
    // limit of 1048576. The error gives the size and no place in the list, although the list is
    // also far too long.
    EXPECT_FALSE(LevelObjectives::Read(file, error));
    EXPECT_EQ(error, file + " is larger than 1048576 bytes");

    // At the limits, and the game's own asset, all is well.
    std::ofstream(file, std::ios::trunc)
        << asset(objective(",\"Wave\":[" + repeat("{}", 256) + "]") + ",{\"ObjType\":1}");
    // The limit is inclusive: 256 waves are accepted where 257 entries were refused above. The
    // second objective uses type 1, the highest one allowed.
    auto ok = LevelObjectives::Read(file, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->LevelsObjects[0].Objective[0].Wave.size(), 256u);
    EXPECT_TRUE(LevelObjectives::Read(std::string(DP_CONTENT_DIR) + "/objectives/CourierRun.json", error))
        << error;
}

} // namespace
} // namespace dp::test
