// Cutscenes, dialogues and the enemy's personas, in the gameplay scene.
#include "actors/CutsceneManager.h"
#include "actors/DialogueManager.h"
#include "actors/EnemyManager.h"
#include "core/Harness.h"
#include "core/UI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Animator.h"
#include "platform/packages/Cutscene.h"
#include "platform/packages/VirtualCamera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Controls.h"

namespace dp::test {
namespace {

// The one panel on which the dialogues here appear. Text and the button clicks add a child's name
// to this path.
const std::string kDialogue = "Canvas/GameplayPanels/DialoguePanel";

// Builds cutscenes and dialogues for the tests on objects that are switched off. A test finishes
// the setup, adds its listeners and then switches the object on, which is what starts an onStart
// cutscene or a dialogue.
struct Beats : InCity {
    // The first story level opens with its own dialogue on the same panel: done with before the tests talk.
    Beats() {
        if (GameObject* level = Engine::Get().FindPath("LevelManagers/StoryMode/Level1/Dialogue")) {
            auto* talk = level->GetComponent<DialogueManager>();
            talk->onDialogueEnd.persistent.clear(); // its intro cutscene would play meanwhile
            // Skipping frees the panel at once, but the end hook would still run about two seconds
            // later, in the middle of a test, which is why its listeners are cleared as well.
            talk->SkipDialogue();
        }
    }
    // The vector belongs to the caller and the listeners write into it by reference, so it has to
    // stay alive as long as the events can fire. Slot 0 is the start, slot 1 the end and slot 2
    // the after event.
    CutsceneManager* MakeCutscene(CutscenePlayMethod how, float delay, float length,
                                  std::vector<double>& at) {
        GameObject* go = GameObject::Create("Beat");
        go->SetActive(false);
        go->transform.SetPosition({0, 1, 70});
        auto* cut = go->AddComponent<Cutscene>();
        // Otherwise switching the object on would play the cutscene at once, past the manager's
        // delay and its choice of play method.
        cut->playOnEnable = false;
        cut->duration = length;
        auto* cm = go->AddComponent<CutsceneManager>();
        cm->cutscene = Ref<Cutscene>(cut);
        cm->cutscenePlayMethod = how;
        cm->cutsceneStartDelay = delay;
        // Game time is not negative, so a slot still below zero means that its event has not
        // happened.
        at.assign(3, -1);
        cm->onCutsceneStartEvent.AddListener([&at] { at[0] = Time::time; });
        cm->onCutsceneEndEvent.AddListener([&at] { at[1] = Time::time; });
        cm->onCutsceneAfterEvent.AddListener([&at] { at[2] = Time::time; });
        return cm;
    }
    // The outer list holds conversations and the inner ones their lines. Lines carry no speaker of
    // their own: a line's position within its conversation picks the entry of speakers, so the
    // second line is spoken by the second name.
    DialogueManager* MakeDialogue(std::vector<std::vector<std::string>> conversations,
                                  std::vector<std::string> speakers) {
        GameObject* go = GameObject::Create("Talk");
        go->SetActive(false);
        auto* dm = go->AddComponent<DialogueManager>();
        dm->uiManager = Ref<UI>(At("Managers")->GetComponent<UI>());
        for (auto& s : speakers)
            dm->personsData.push_back({s, "portraits/" + s});
        for (auto& c : conversations) {
            DialogueData d;
            for (auto& line : c)
                d.persons.push_back({line});
            dm->dialogues.push_back(d);
        }
        return dm;
    }
    std::string Text(const std::string& child) { return h.Ask("print text " + kDialogue + "/" + child); }
    bool Shown(const std::string& path) { return h.Ask("print active " + path) == "true"; }
};

// With a delay of 2 and a length of 10 the events are due at 2, 12 and 12.7 s of game time, the
// last one 0.7 s after the end.
TEST(Cutscenes, StartEndAndAfterHooksFollowTheDelayAndTheLengthInGameTime) {
    Beats b;
    std::vector<double> at;
    CutsceneManager* cm = b.MakeCutscene(CutscenePlayMethod::onStart, 2, 10, at);
    cm->gameObject()->SetActive(true);
    b.h.Do("frames 1");
    // Taken after one frame, once the manager has had its start, so that the delay is measured
    // from there.
    const double t0 = Time::time;
    b.h.Do("run 2.1");
    EXPECT_NEAR(at[0] - t0, 2, 0.02);
    EXPECT_TRUE(cm->cutscene->isPlaying);
    EXPECT_FLOAT_EQ(cm->cutsceneDuration, 10);
    EXPECT_TRUE(b.h.Logged("info: cutscene_duration:10"));
    EXPECT_TRUE(b.h.Logged("info: Cutscene started"));
    // Paused for a while: game time, so the end waits too.
    b.h.Do("timescale 0");
    b.h.Do("run 3");
    b.h.Do("timescale 1");
    // The 3 s at time scale 0 add nothing to game time. With the 2.1 s before the pause this
    // reaches 12.8 s, just past the after event.
    b.h.Do("run 10.7");
    EXPECT_NEAR(at[1] - t0, 12, 0.02);
    EXPECT_NEAR(at[2] - t0, 12.7, 0.02);
    EXPECT_TRUE(b.h.Logged("info: Cutscene completed"));
    EXPECT_TRUE(b.h.Logged("info: After cutscene completed"));
}

TEST(Cutscenes, WalkingIntoATriggerCutsceneTwicePlaysItOnce) {
    Beats b;
    std::vector<double> at;
    CutsceneManager* cm = b.MakeCutscene(CutscenePlayMethod::onTrigger, 0.5, 1, at);
    auto* box = cm->gameObject()->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // The box reaches 1 m from its centre and the walker's radius is 0.3, so standing at x 10 is
    // well outside.
    box->size = glm::vec3(2);
    cm->gameObject()->SetActive(true);
    GameObject* walker = GameObject::Create("Walker");
    walker->tag = "Player";
    walker->AddComponent<SphereCollider>()->radius = 0.3f;
    // Kinematic, so that gravity leaves the walker where the test puts it.
    walker->AddComponent<Rigidbody>()->isKinematic = true;
    // Twice the start delay of 0.5 s, so a cutscene wrongly begun by switching the object on would
    // have shown itself by now.
    b.h.Do("run 1");
    EXPECT_LT(at[0], 0) << "the scene's start does not start a trigger cutscene";
    // One visit takes 12 frames, so the second entry comes about 0.2 s after the first, while the
    // start delay of 0.5 s is still running. The repeat has to be refused before the cutscene has
    // even begun.
    for (int i = 0; i < 2; ++i) {
        walker->transform.SetPosition({0, 1, 70});
        b.h.Do("frames 6");
        walker->transform.SetPosition({10, 1, 70});
        b.h.Do("frames 6");
    }
    b.h.Do("run 3");
    EXPECT_EQ(b.h.CountLogged("info: Cutscene started"), 1);
    EXPECT_EQ(b.h.CountLogged("info: After cutscene completed"), 1);

    // Without a cutscene to play: one error line and nothing started.
    cm->cutscene = nullptr;
    // The earlier run left this flag set, and it would turn the call away. Cleared, the missing
    // cutscene is what stops the start, and the flag must stay clear afterwards.
    cm->is_startTriggered = false;
    cm->StartCutscene();
    EXPECT_TRUE(b.h.Logged("error: CutsceneManager on Beat has no cutscene to play"));
    EXPECT_FALSE(cm->is_startTriggered);
}

// A cutscene due while another has the screen (a passenger getting in) follows it rather than cutting in.
TEST(Cutscenes, OneDueWhileAnotherHasTheScreenStartsWhenThatOneEnds) {
    Beats b;
    GameObject* ride = GameObject::Create("Ride");
    auto* boarding = ride->AddComponent<Cutscene>();
    boarding->playOnEnable = false;
    boarding->duration = 2;
    GameObject* shot = GameObject::Create("Shot");
    shot->transform.SetParent(&ride->transform);
    shot->SetActive(false);
    // The track below targets this camera and ends at 2, the cutscene's own length, so the shot
    // belongs to the boarding until its last moment.
    shot->AddComponent<VirtualCamera>()->priority = 30;
    CutsceneTrack track;
    track.target = Ref<GameObject>(shot);
    track.end = 2;
    boarding->tracks.push_back(track);
    boarding->Play();
    const double t0 = Time::time;

    std::vector<double> at;
    CutsceneManager* intro = b.MakeCutscene(CutscenePlayMethod::onStart, 0.5, 1, at);
    intro->gameObject()->SetActive(true);
    // The intro's delay ran out at 0.5 s and the boarding lasts until 2 s, so at this point the
    // intro is due and held back. While it waits it does not count as started.
    b.h.Do("run 1");
    EXPECT_TRUE(b.h.Logged("info: CutsceneManager on Beat waits for the cutscene on screen to end"));
    EXPECT_LT(at[0], 0);
    EXPECT_FALSE(intro->is_startTriggered);
    b.h.Do("run 1.2");
    // The start comes at 2 s and not at 2.5 s: the delay has already been served and is not
    // counted again after the wait.
    EXPECT_NEAR(at[0] - t0, 2, 0.05) << "right after the boarding";
    b.h.Do("run 2");
    EXPECT_NEAR(at[1] - at[0], 1, 0.02) << "its own length from its own start";
    EXPECT_EQ(b.h.CountLogged("info: Cutscene started"), 1);
}

// Two conversations are walked with the Next button. Leaving the last line of the first leads to
// the first line of the second, and leaving the last line of all closes the panel.
TEST(Dialogue, NextWalksTheLinesWithTheirSpeakersAndTheEndHookFollows) {
    Beats b;
    DialogueManager* dm =
        b.MakeDialogue({{"Morning!", "Morning to you."}, {"Off you go."}}, {"marge", "sam"});
    double ended = -1;
    dm->onDialogueEnd.AddListener([&] { ended = Time::time; });
    EXPECT_FALSE(b.Shown(kDialogue));
    dm->gameObject()->SetActive(true);
    EXPECT_TRUE(b.Shown(kDialogue));
    EXPECT_EQ(b.Text("Name"), "marge");
    EXPECT_EQ(b.Text("Text"), "M") << "the first character shows at once";
    EXPECT_EQ(b.h.Ask("print field " + kDialogue + "/PortraitFrame/Portrait Image sprite"),
              "portraits/marge");
    // Eight characters at 0.02 s each need far less than half a second, even when each has to wait
    // for a frame.
    b.h.Do("run 0.5");
    EXPECT_EQ(b.Text("Text"), "Morning!");
    b.h.Do("click " + kDialogue + "/NextButton");
    EXPECT_EQ(b.Text("Name"), "sam");
    // The press shows "M" at once. One frame of about 0.017 s is shorter than the 0.02 s between
    // characters, so the second frame is the one that adds the "o".
    b.h.Do("frames 2");
    EXPECT_EQ(b.Text("Text"), "Mo") << "pressed while typing, the next line starts over";
    b.h.Do("click " + kDialogue + "/NextButton");
    EXPECT_EQ(b.Text("Name"), "marge") << "line 1 of every conversation is entry 0's";
    // The previous line was cut off after two characters. An exact match here shows that its
    // typing stopped and did not mix letters into this one.
    b.h.Do("run 0.5");
    EXPECT_EQ(b.Text("Text"), "Off you go.");
    b.h.Do("click " + kDialogue + "/NextButton");
    EXPECT_FALSE(dm->isDialogueActive);
    EXPECT_FALSE(b.Shown(kDialogue));
    EXPECT_EQ(b.Text("Text"), "");
    EXPECT_EQ(b.Text("Name"), "");
    EXPECT_FALSE(b.Shown(kDialogue + "/NextButton"));
    const double end = Time::time;
    // The hook runs 1.95 s after the dialogue closed, so it is still missing after 1.9 s and has
    // run by 2.0 s.
    b.h.Do("run 1.9");
    EXPECT_LT(ended, 0);
    b.h.Do("run 0.1");
    EXPECT_NEAR(ended - end, 1.95, 0.02);

    // Started again: from the first line, with its buttons back.
    dm->StartDialogue();
    // The index already points past the line on the panel: with the first line showing it is 1,
    // while the conversation index is still 0.
    EXPECT_EQ(dm->currentPersonIndex, 1);
    EXPECT_EQ(dm->currentDialogueIndex, 0);
    EXPECT_TRUE(b.At(kDialogue + "/NextButton")->activeSelf());
}

TEST(Dialogue, TypingRunsOnRealTimeAndSkipEndsAtOnceWithTheHookLater) {
    Beats b;
    const std::string fifty(50, 'a');
    DialogueManager* dm = b.MakeDialogue({{fifty, "unseen"}}, {"marge", "sam"});
    int ended = 0;
    dm->onDialogueEnd.AddListener([&] { ++ended; });
    b.h.Do("timescale 0");
    dm->gameObject()->SetActive(true);
    // The first character is free, so the other 49 need at least 0.98 s. Frames do not line up
    // with 0.02 s, so typing lags behind that; at two frames a character about 30 would be there,
    // hence the loose bounds.
    b.h.Do("run 0.98");
    const size_t typed = b.Text("Text").size();
    EXPECT_GT(typed, 10u) << "typing goes on while the game is paused";
    EXPECT_LT(typed, 50u) << "one character each 0.02 s, at most one a frame";
    b.h.Do("run 1");
    EXPECT_EQ(b.Text("Text"), fifty);

    dm->ShowNextDialogue();
    b.h.Do("frames 2");
    b.h.Do("click " + kDialogue + "/SkipButton");
    EXPECT_FALSE(b.Shown(kDialogue));
    // Time enough to type all of "unseen" if the skip had left the typing running.
    b.h.Do("run 0.5");
    EXPECT_EQ(b.Text("Text"), "") << "the typing stopped";
    EXPECT_EQ(ended, 0) << "the hook waits on game time";
    b.h.Do("timescale 1");
    // The half second spent at time scale 0 does not count towards the hook, so the same 1.9 s and
    // 2.0 s bracket applies from here.
    b.h.Do("run 1.9");
    EXPECT_EQ(ended, 0);
    b.h.Do("run 0.1");
    EXPECT_EQ(ended, 1);
}

// Two dialogues share the panel and its buttons: the second to start waits for the first to end, the buttons
// act on the one on the panel only, and each end hook runs once.
TEST(Dialogue, OneAtATimeTheSecondWaitsForTheFirstAndTheButtonsActOnTheOneShown) {
    Beats b;
    DialogueManager* first = b.MakeDialogue({{"one", "two"}}, {"marge", "sam"});
    DialogueManager* second = b.MakeDialogue({{"three", "four"}}, {"eddie", "lena"});
    int firstEnded = 0, secondEnded = 0;
    first->onDialogueEnd.AddListener([&] { ++firstEnded; });
    second->onDialogueEnd.AddListener([&] { ++secondEnded; });
    // The order of these two calls decides who gets the panel; the later one has to queue.
    first->gameObject()->SetActive(true);
    second->gameObject()->SetActive(true);
    EXPECT_TRUE(second->IsWaiting());
    EXPECT_FALSE(second->isDialogueActive);
    EXPECT_TRUE(b.h.Logged("info: DialogueManager on Talk waits for the dialogue on Talk to end"));
    EXPECT_EQ(b.Text("Name"), "marge") << "the first keeps the panel";

    b.h.Do("click " + kDialogue + "/NextButton");
    EXPECT_EQ(first->currentPersonIndex, 2);
    EXPECT_EQ(b.Text("Name"), "sam");
    EXPECT_EQ(second->currentPersonIndex, 0) << "not advanced";
    // The press that ends the first does not reach the second, which takes the panel a frame later.
    b.h.Do("click " + kDialogue + "/NextButton");
    EXPECT_FALSE(first->isDialogueActive);
    EXPECT_FALSE(second->isDialogueActive);
    // The handover waits for a frame so that one press cannot both end the first dialogue and
    // advance the second.
    b.h.Do("frames 1");
    ASSERT_TRUE(second->isDialogueActive);
    EXPECT_TRUE(b.Shown(kDialogue));
    EXPECT_TRUE(b.Shown(kDialogue + "/NextButton"));
    EXPECT_EQ(b.Text("Name"), "eddie");
    EXPECT_EQ(second->currentPersonIndex, 1);

    b.h.Do("click " + kDialogue + "/SkipButton");
    EXPECT_FALSE(second->isDialogueActive);
    EXPECT_FALSE(b.Shown(kDialogue));
    // Longer than the 1.95 s of the end hook, so both hooks have had their chance to run, and to
    // run twice if a skip had ended the wrong dialogue.
    b.h.Do("run 2.1");
    EXPECT_EQ(firstEnded, 1);
    EXPECT_EQ(secondEnded, 1) << "skip ends the dialogue on the panel, and only that one";

    // StartDialogue with the panel hidden shows it: no dialogue runs where nobody can see it.
    first->StartDialogue();
    EXPECT_TRUE(first->isDialogueActive);
    EXPECT_TRUE(b.Shown(kDialogue));
    // One switched off while it waits drops out; the panel passes over it.
    second->StartDialogue();
    EXPECT_TRUE(second->IsWaiting());
    second->gameObject()->SetActive(false);
    EXPECT_FALSE(second->IsWaiting());
    first->SkipDialogue();
    // A waiting dialogue takes the panel one frame after it is freed, so two frames would be
    // enough for the dropped one to appear if it were still queued.
    b.h.Do("frames 2");
    EXPECT_FALSE(second->isDialogueActive);
    EXPECT_FALSE(b.Shown(kDialogue));
    EXPECT_EQ(DialogueManager::Showing(), nullptr);
}

TEST(Dialogue, NothingToSayOrNoSpeakerIsAnErrorAndTheGameGoesOn) {
    Beats b;
    // Two conversations without a single line: what counts is whether there are lines, not whether
    // there are conversations.
    DialogueManager* silent = b.MakeDialogue({{}, {}}, {"marge"});
    silent->gameObject()->SetActive(true);
    EXPECT_TRUE(
        b.h.Logged("error: DialogueManager on Talk has no lines to show; the dialogue does not start"));
    EXPECT_FALSE(b.Shown(kDialogue));
    EXPECT_FALSE(silent->isDialogueActive);

    DialogueManager* unnamed = b.MakeDialogue({{"hello", "anyone?"}}, {"marge"});
    unnamed->gameObject()->SetActive(true);
    unnamed->ShowNextDialogue();
    EXPECT_TRUE(b.h.Logged("error: DialogueManager on Talk has no speaker for line 2 of its conversation 1"));
    // The missing speaker leaves the name empty instead of keeping "marge" from the line before,
    // and the line itself is still typed.
    EXPECT_EQ(b.Text("Name"), "");
    b.h.Do("run 0.5");
    EXPECT_EQ(b.Text("Text"), "anyone?");
}

TEST(EnemyPersona, HitPowersDownFreedIsGoodAndEvilModeBringsBackTheFighter) {
    InCity c;
    GameObject* go = GameObject::Create("Enemy");
    go->AddComponent<Animator>()->controller = "goodMan";
    auto* enemy = go->AddComponent<EnemyManager>();
    GameObject* hips = GameObject::Create("Hips");
    hips->transform.SetParent(&go->transform);
    hips->SetActive(false);
    enemy->goodManHips = Ref<GameObject>(hips);
    enemy->goodMan_animatorController = "goodMan";
    enemy->jUTPS_animatorController = "shooter";
    // Set to the opposite of what is expected, so that the check after the first frame proves the
    // start itself makes the enemy evil.
    enemy->enemyState = EnemyState::GoodPerson;
    c.h.Do("frames 1");
    auto* animator = go->GetComponent<Animator>();
    EXPECT_EQ(enemy->enemyState, EnemyState::BadPerson) << "every enemy starts evil";
    EXPECT_EQ(animator->controller, "shooter");
    EXPECT_FALSE(hips->activeSelf()) << "as the scene left it";

    enemy->OnHitEnemy();
    EXPECT_EQ(enemy->enemyState, EnemyState::PowerDown);
    EXPECT_EQ(animator->controller, "goodMan");
    EXPECT_TRUE(hips->activeSelf());
    // The animator needs frames to act on a trigger. Reaching "Sad" shows the controller was
    // swapped before the trigger was set; on the fighter's controller it would not have led here.
    c.h.Do("frames 2");
    EXPECT_EQ(animator->currentState, "Sad") << "the trigger landed on the man's set";

    enemy->OnDemonKilled();
    EXPECT_EQ(enemy->enemyState, EnemyState::GoodPerson);
    c.h.Do("frames 2");
    EXPECT_EQ(animator->currentState, "Idle");

    // Turning evil again restores the state and the fighter's controller but leaves the hips
    // visible, unlike at the start, when they were still off.
    enemy->BadEvilMode();
    EXPECT_EQ(enemy->enemyState, EnemyState::BadPerson);
    EXPECT_EQ(animator->controller, "shooter");
    EXPECT_TRUE(hips->activeSelf()) << "never hidden again";
}

} // namespace
} // namespace dp::test
