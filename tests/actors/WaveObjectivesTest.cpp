// The wave sequencer stepping through the objective sets of the courier run's asset.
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
    // The object stays inactive until the asset name, player, destinations and cuts are set, so
    // the sequencer does not start on half-filled fields. The set number travels through Prefs and
    // has to be written before that too.
    explicit Waves(int set, const std::string& asset = "CourierRun") {
        Prefs::SetInt("FreeModeSet", set);
        GameObject* go = GameObject::Create("Waves");
        go->SetActive(false);
        lvl = go->AddComponent<LvLManager>();
        lvl->_levelObjective = asset;
        runner = GameObject::Create("Runner");
        runner->transform.SetPosition({0, 0, 60});
        lvl->ActivePlayer = Ref<GameObject>(runner);
        for (int i = 0; i < 3; ++i) {
            GameObject* p = GameObject::Create("Place" + std::to_string(i));
            // The places stand at x = 100, 200 and 300 and the runner at 0, so on the first leg
            // the runner's x is also the percentage of the way covered.
            p->transform.SetPosition({100.0f * (i + 1), 0, 60});
            p->SetActive(false);
            places.push_back(p);
            lvl->Destination.push_back(Ref<GameObject>(p));
        }
        lvl->KillCut = {{nullptr, 3.0f}, {nullptr, 4.5f}};
        // ObjectiveCompleted is static and outlives this fixture. The handle is kept so the
        // destructor can take the listener off; left on, it would count into a destroyed object.
        listener = LvLManager::ObjectiveCompleted.Add([this](GameObject*) { ++announced; });
        go->SetActive(true);
        h.Do("frames 2");
    }
    ~Waves() { LvLManager::ObjectiveCompleted.Remove(listener); }
};

TEST(WaveObjectives, ASetOfDestinationsStepsThroughAndAnnouncesEachCompletion) {
    Waves w(1);
    LvLManager& lvl = *w.lvl;
    EXPECT_EQ(LvLManager::Instance.get(), &lvl);
    // 3.0 + 4.5, the lengths given in KillCut.
    EXPECT_FLOAT_EQ(lvl.totaltime, 7.5f);
    // Sets are numbered from 1 in Prefs and from 0 here.
    EXPECT_EQ(lvl.LvlNum, 0);
    ASSERT_EQ(lvl.ActiveObjectives.size(), 3u);
    EXPECT_TRUE(lvl.isDestType());

    lvl.ActivateObj();
    EXPECT_TRUE(w.places[0]->activeSelf());
    EXPECT_FALSE(lvl.isDestinationComplete);
    EXPECT_EQ(lvl.DestinationIndex, 0);
    w.h.Do("frames 2");
    w.runner->transform.SetPosition({50, 0, 60});
    w.h.Do("frames 2");
    EXPECT_NEAR(lvl.progress, 50, 0.5f) << "half the way from where it started";
    EXPECT_FALSE(lvl.Called) << "no waves in this set";

    for (int i = 0; i < 3; ++i) {
        if (i > 0) lvl.ActivateObj();
        EXPECT_TRUE(w.places[i]->activeSelf()) << i;
        lvl.DestinationComplete(w.places[i]);
        EXPECT_EQ(w.announced, i + 1);
        w.h.Do("frames 1");
        EXPECT_FALSE(Engine::Get().FindPath("Place" + std::to_string(i))) << "reached and removed";
    }
    EXPECT_EQ(lvl.ActiveObjectiveId, 2) << "the last objective stays current";
    EXPECT_TRUE(w.h.Logged("info: GameWin"));
    EXPECT_EQ(w.h.CountLogged("info: GameWin"), 1);
    // The win is logged at once, but LvlCompleted is a delayed call: still pending here, and done
    // within the next 1.6 seconds.
    EXPECT_TRUE(lvl.IsInvoking("LvlCompleted"));
    w.h.Do("run 1.6");
    EXPECT_FALSE(lvl.IsInvoking("LvlCompleted"));
    lvl.ActivateObj();
    EXPECT_EQ(lvl.DestinationIndex, 2) << "no further destination to activate";
}

TEST(WaveObjectives, AWaveFallsDueAtItsShareOfTheWayAndThenDestinationsAreIgnored) {
    Waves w(2);
    LvLManager& lvl = *w.lvl;
    lvl.ActivateObj();
    EXPECT_EQ(lvl.SpawnData.ProgressToSpawn, 40);
    w.h.Do("frames 2");
    // 39 of 100 units is 39 %, just short of the 40 the wave asks for; 40.5 is just past it.
    w.runner->transform.SetPosition({39, 0, 60});
    w.h.Do("frames 2");
    EXPECT_FALSE(lvl.Called);
    w.runner->transform.SetPosition({40.5f, 0, 60});
    w.h.Do("frames 1");
    EXPECT_TRUE(lvl.Called) << "the frame 40 % of the way is covered";
    lvl.DestinationComplete(w.places[0]);
    w.h.Do("frames 1");
    EXPECT_TRUE(Engine::Get().FindPath("Place0")) << "ignored once a wave is due";
    EXPECT_EQ(w.announced, 0);

    // Kills count towards the wave in force; only a completed destination lets a wave complete.
    lvl.SpawnData.KillAmount = 2;
    // These two kills reach KillAmount, but isDestinationComplete is still false, so the wave
    // stays open. The counter then goes back to 0 and the same two kills are repeated with the
    // flag set, which makes the flag the one difference between the two outcomes.
    lvl.OnEnemyKilled();
    lvl.OnEnemyKilled();
    EXPECT_EQ(lvl._KillCounter, 2);
    EXPECT_FALSE(w.h.Logged("info: WaveComplete1"));
    lvl._KillCounter = 0;
    lvl.isDestinationComplete = true;
    lvl.OnEnemyKilled();
    lvl.OnEnemyKilled();
    EXPECT_TRUE(w.h.Logged(
        "info: ActiveObjectives[ActiveObjectiveId].ObjType == LevelObjectives._objType.DestinationTrue"));
    EXPECT_TRUE(w.h.Logged("info: WaveComplete1"));
    EXPECT_EQ(w.announced, 0) << "the wave count is never reached";
}

TEST(WaveObjectives, ASetTheAssetDoesNotHoldIsOneErrorAndLeavesTheSequencerIdle) {
    // CourierRun holds sets 1 and 2, so 0 and 3 are the nearest numbers outside on either side.
    for (int set : {0, -1, 3}) {
        Waves w(set);
        EXPECT_EQ(w.h.CountLogged(
                      "error: LvLManager on Waves: objective set " + std::to_string(set) +
                      " (\"FreeModeSet\") is not in CourierRun, which holds 2; no objectives are active"),
                  1)
            << set;
        EXPECT_TRUE(w.lvl->ActiveObjectives.empty());
        EXPECT_FALSE(w.lvl->isDestType());
        // With no objectives loaded these three calls must change nothing: the place stays
        // inactive, the index stays at -1, and nothing is announced or won.
        w.lvl->ActivateObj();
        w.lvl->DestinationComplete(w.places[0]);
        w.lvl->ObjectiveComplete(nullptr);
        w.h.Do("frames 1");
        EXPECT_FALSE(w.places[0]->activeSelf());
        EXPECT_EQ(w.lvl->DestinationIndex, -1);
        EXPECT_EQ(w.announced, 0);
        EXPECT_FALSE(w.h.Logged("info: GameWin"));
    }
    // Set 1 would be valid, so the error can come from the asset name alone.
    Waves missing(1, "NoSuchObjectives");
    EXPECT_TRUE(missing.h.Logged("error: LvLManager on Waves: " + Engine::Get().ContentRoot() +
                                 "/objectives/NoSuchObjectives.json: no such objective asset"));
}

} // namespace
} // namespace dp::test
