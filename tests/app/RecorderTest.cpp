/*
 * Checks that a recorded session, played back as a runner script, gives the same log and leaves
 * the same world. Some tests work in this process: a Harness with a record file gets events
 * through Input's queue, runs its frames, and a second Harness plays back what was written. Others
 * start the whole program as a child and compare its exit status and its two output streams. A
 * replay has to begin from the data its recording began from, so the data folder is deleted
 * between the two runs.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include "app/Program.h"
#include "app/Recorder.h"
#include "app/RunnerArgs.h"
#include "core/Harness.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/RectLayout.h"

namespace dp::test {
namespace {

namespace fs = std::filesystem;

// The world at the end of a run, read the same way after the recording and after its replay.
std::vector<std::string> Ending(Harness& h) {
    // The order counts: the replay test reads entry 3 as the player's state and entry 4 as the
    // accepted terms.
    return {h.Ask("print scene"), h.Ask("print position Car"), h.Ask("print position Players/Player"),
            h.Ask("print field Players PlayerSwitchController currentPlayerState"),
            h.Ask("print pref privacyAccepted")};
}

// Looks the object up at the moment of the call, so it can only be used once the scene holding it
// has arrived. A missing object or one without a RectLayout fails the test and gives (0, 0), so
// the run goes on without following a null pointer.
glm::vec2 CenterOf(const std::string& path) {
    GameObject* go = Engine::Get().FindPath(path);
    auto* rect = go ? go->GetComponent<RectLayout>() : nullptr;
    EXPECT_TRUE(rect) << path;
    return rect ? rect->ScreenRect().center() : glm::vec2(0);
}

// What a window hands the game before given frames: mouse moves and a click on the privacy terms' Accept
// button and on HOW TO PLAY's LET'S DRIVE, keys held to walk, to get into the car and to drive it, fingers,
// focus lost and a resized window.
std::map<int64_t, std::function<void()>> WindowInput(glm::vec3& parked) {
    // Keys are frame numbers counted from 1. The callback that notes the car's place keeps a
    // reference to `parked`, so the caller's variable must outlive the map; `play` is copied into
    // its callbacks because it ends with this function.
    std::map<int64_t, std::function<void()>> at;
    // Three events before a single frame: the first move is overtaken by the second and must not
    // show up in the recording, while the press must. The release waits for the next frame, so
    // that the button is seen held down for one.
    at[130] = [] {
        const glm::vec2 accept = CenterOf("Canvas/PrivacyPanel/Window/AcceptButton");
        Input::QueuePointer({10, 10}, false);
        Input::QueuePointer(accept - glm::vec2(3.5f, 1.25f), false);
        Input::QueuePointer(accept, true);
    };
    at[131] = [] { Input::QueuePointer(CenterOf("Canvas/PrivacyPanel/Window/AcceptButton"), false); };
    // The game is without focus for frames 200, 201 and 202.
    at[200] = [] { Engine::Get().SendAppFocus(false); };
    at[203] = [] { Engine::Get().SendAppFocus(true); };
    // The gameplay scene is loaded at frame 600 and has arrived by 1050, HOW TO PLAY over its first level.
    const std::string play = "Canvas/GameplayPanels/TutorialPanel/Window/PlayButton";
    at[1050] = [play] { Input::QueuePointer(CenterOf(play), true); };
    at[1051] = [play] { Input::QueuePointer(CenterOf(play), false); };
    const int64_t city = 1060;
    // The car's place is noted before anything moves, to be compared with where it stands at the
    // end. W is then held for 36 frames, 0.6 s at 60 frames a second.
    at[city] = [&parked] {
        parked = Engine::Get().FindPath("Car")->transform.position();
        Input::QueueKeyDown("w");
    };
    at[city + 36] = [] { Input::QueueKeyUp("w"); };
    at[city + 40] = [] { Input::QueueKeyDown("e"); };
    at[city + 41] = [] { Input::QueueKeyUp("e"); };
    // Up stays down for 125 frames, until city + 170, and the 30 frames of left fall inside that
    // time, so two held keys overlap. The finger moves alongside them, with fractions in its
    // coordinates to show that these survive being written as text.
    at[city + 45] = [] {
        Input::QueueKeyDown("up");
        Input::QueueTouch(3, {900.25f, 400}, TouchPhase::Began);
    };
    at[city + 80] = [] {
        Input::QueueKeyDown("left");
        Input::QueueTouch(3, {950, 420.5f}, TouchPhase::Moved);
    };
    at[city + 110] = [] {
        Input::QueueKeyUp("left");
        Input::QueueTouch(3, {950, 420.5f}, TouchPhase::Ended);
    };
    at[city + 170] = [] { Input::QueueKeyUp("up"); };
    // From here on the recording has a different screen size in it, and the last key tap, at frame
    // 1260, comes after the change.
    at[city + 171] = [] { Input::SetScreenSize({1280, 720}); };
    at[city + 200] = [] { Input::QueueKeyTap("e"); };
    return at;
}

TEST(Recorder, AWindowsInputReplaysHeadlessToTheSameLogAndWorld) {
    TempFolder dir, files;
    const std::string data = dir.path + "/data", recording = files.path + "/played.txt";
    std::vector<std::string> recordedLog, recordedEnd;
    glm::vec3 parked(0), driven(0);
    {
        // The script and the frame counter are declared before the Harness because its hook refers
        // to both; locals go in reverse order, so the Harness is gone before them.
        auto script = WindowInput(parked);
        int64_t frame = 0;
        Session::Options o;
        o.recordFile = recording;
        o.beforeFrame = [&] {
            // The counter goes up before the lookup, so the hook's first call is frame 1. Frames
            // without an entry run with no new input.
            if (auto it = script.find(++frame); it != script.end()) it->second();
        };
        Harness h(data, o);
        ASSERT_TRUE(h.started) << h.startError;
        h.session->RunFrames(600); // the click, then home
        h.Do("load gameplay");     // a scripted line among the window's input
        // 450 frames lead from 600 to the click at 1050. The other 270 end at frame 1320, 60
        // frames after the last key at 1260, which leaves time for getting out of the car.
        h.session->RunFrames(450 + 270);
        recordedEnd = Ending(h);
        driven = Engine::Get().FindPath("Car")->transform.position();
        // Lines starting with "= " are left out here and after the replay, so that the two lists
        // hold what was logged and not the answers to Ending's questions.
        for (const std::string& l : h.lines)
            if (!l.starts_with("= ")) recordedLog.push_back(l);
    }
    // The scripted resize left the screen at 1280x720. It is put back before the replay, because
    // button positions depend on the size.
    Input::SetScreenSize({1920, 1080});
    EXPECT_EQ(recordedEnd[4], "1") << "the click on Accept reached the game";
    EXPECT_GT(glm::distance(parked, driven), 3.0f) << "walked to the car, got in with E and drove it";
    EXPECT_EQ(recordedEnd[3], "0") << "and got out again";

    const std::string text = FileText(recording);
    // Most of these begin and end with a line break, so they match a whole line and not part of a
    // longer one. The clock, the seed and the pointer position differ or depend on the layout, so
    // only their fixed ends are looked for.
    for (const char* line : {"\nclock ", "\nseed ", "\npointer ", " down\n", "\nkeydown w\n", "\nkeyup w\n",
                             "\nfinger 3 900.25 400 began\n", "\napp focus-lost\n", "\nload gameplay\n",
                             "\nscreen 1280 720\n", "\nkey e\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_EQ(text.find("10 10 up"), std::string::npos) << "moves of one frame come down to the last\n"
                                                        << text;

    // The first run left its accepted terms here. With them still in place the replay would not
    // start as the recording did, and its first click would meet a different screen.
    fs::remove_all(data);
    Harness replay(data);
    ASSERT_TRUE(replay.started) << replay.startError;
    std::ifstream in(recording);
    // The scenario must run through with status 0, and an error reported on the way fails the test
    // with its own text.
    ASSERT_EQ(replay.session->RunScenario(in, [](const std::string& e) { ADD_FAILURE() << e; }), 0);
    EXPECT_EQ(Ending(replay), recordedEnd);
    std::vector<std::string> replayedLog;
    for (const std::string& l : replay.lines)
        if (!l.starts_with("= ")) replayedLog.push_back(l);
    EXPECT_EQ(replayedLog, recordedLog);
    Input::SetScreenSize({1920, 1080});
}

TEST(Recorder, WritesEveryFrameBeforeItRunsAndTakesABadLineBackOut) {
    TempFolder dir;
    const std::string recording = dir.path + "/played.txt";
    Session::Options o;
    o.recordFile = recording;
    o.now = "2026-03-10T18:30:00";
    // The seed is 2^64 - 1, the largest 64-bit value; written as a signed number it would come out
    // as -1.
    o.seed = 18446744073709551615ull;
    Harness h(dir.path + "/data", o);
    ASSERT_TRUE(h.started) << h.startError;
    const std::string head = FileText(recording);
    EXPECT_NE(head.find("\nclock 2026-03-10T18:30:00\nseed 18446744073709551615\n"), std::string::npos)
        << head;
    // Frames that follow one another share one line, which is rewritten as they add up: 59 stand
    // as "frames 59", and the 60th turns that same line into "run 1", a whole second.
    h.session->RunFrames(59);
    EXPECT_TRUE(FileText(recording).ends_with("\nframes 59\n")) << "on disk while the game runs";
    h.session->RunFrames(1);
    EXPECT_TRUE(FileText(recording).ends_with("\nrun 1\n"));
    std::string error;
    // Neither of these refused lines may stay in the file, nor the print below, which succeeds.
    // The expected ending further down therefore goes from "run 1" straight to the key.
    EXPECT_FALSE(h.session->Execute("click Nowhere", error));
    EXPECT_FALSE(h.session->Execute("slider Canvas 2 3", error));
    h.Do("print scene");
    h.Do("key \"left shift\"");
    // Queued ahead of the two frames, so it has to be written ahead of "frames 2". Its name comes
    // out in quotes, as does the one with a space in it.
    Input::QueueKeyDown("#");
    h.session->RunFrames(2);
    h.session->Quit();
    // The ending is compared after the session is gone, which also shows that closing it adds
    // nothing after "app quit".
    h.session.reset();
    EXPECT_TRUE(
        FileText(recording).ends_with("\nrun 1\nkey \"left shift\"\nkeydown \"#\"\nframes 2\napp quit\n"))
        << FileText(recording);
}

// Each phase a window reports is written as its word, and the runner reads that word back as the same phase.
TEST(Recorder, EveryTouchPhaseIsWrittenAsItsWordAndReadBackAsItself) {
    TempFolder dir;
    const std::string recording = dir.path + "/played.txt";
    const std::vector<std::pair<TouchPhase, std::string>> phases = {{TouchPhase::Began, "began"},
                                                                    {TouchPhase::Moved, "moved"},
                                                                    {TouchPhase::Stationary, "stationary"},
                                                                    {TouchPhase::Ended, "ended"},
                                                                    {TouchPhase::Canceled, "canceled"}};
    {
        // The recording Harness lives in its own block, so it is closed before its file is read
        // and before the second one starts.
        Session::Options o;
        o.recordFile = recording;
        Harness h(dir.path + "/data", o);
        ASSERT_TRUE(h.started) << h.startError;
        // Each phase gets its own finger number and x position, so no event can stand in for
        // another: the third is finger 2 at 20 20, stationary.
        for (size_t i = 0; i < phases.size(); ++i)
            Input::QueueTouch(int(i), {10.0f * float(i), 20}, phases[i].first);
        h.session->RunFrames(1);
    }
    const std::string text = FileText(recording);
    std::vector<std::string> lines;
    for (size_t i = 0; i < phases.size(); ++i) {
        lines.push_back("finger " + std::to_string(i) + " " + std::to_string(10 * i) + " 20 " +
                        phases[i].second);
        EXPECT_NE(text.find("\n" + lines.back() + "\n"), std::string::npos) << lines.back() << " in\n"
                                                                            << text;
    }

    Harness replay(dir.path + "/replayed");
    ASSERT_TRUE(replay.started) << replay.startError;
    std::vector<TouchPhase> read;
    // Listens at Input itself, so what is compared is the phase the runner made of the word, not a
    // later effect in the game.
    Input::SetObserver([&](const InputEvent& e) {
        if (e.kind == InputEvent::Kind::Touch) read.push_back(e.touch.phase);
    });
    for (const std::string& line : lines)
        replay.Do(line);
    // The observer holds a reference to the local `read`, so it has to be taken off before that
    // vector goes out of scope.
    Input::SetObserver({});
    // Stops here on a different count, because the loop below indexes `read` by the positions in
    // `phases`.
    ASSERT_EQ(read.size(), phases.size());
    for (size_t i = 0; i < phases.size(); ++i)
        EXPECT_EQ(read[i], phases[i].first) << phases[i].second;
}

TEST(Recorder, LinesSplitBackIntoTheSameWords) {
    // The words that need care on the way to text and back: one with a space inside, an empty one
    // at the end, a lone # and one holding a quote.
    const std::vector<std::vector<std::string>> cases = {
        {"click", "Canvas/Privacy Panel/Accept"}, {"call", "A", "B", "C", ""}, {"key", "#"}, {"key", "a\"b"}};
    for (const auto& words : cases) {
        std::vector<std::string> back;
        std::string error;
        ASSERT_TRUE(RunnerArgs::Split(Recorder::Line(words), back, error)) << Recorder::Line(words) << error;
        EXPECT_EQ(back, words) << Recorder::Line(words);
    }
}

// The program end to end: a scripted headless session recorded, then the recording replayed from the data
// folder as it was, gives the same log.
TEST(Recorder, TheProgramsRecordingOfAScriptedSessionReplaysToTheSameLog) {
    TempFolder dir;
    const std::string data = dir.path + "/data", recording = dir.path + "/played.txt";
    const std::string script = WriteScenario(
        dir.path, "ads fill all off\nrun 2.1\ntouch 1 1\nclick Canvas/PrivacyPanel/Window/AcceptButton\n"
                  "run 7\nclick Canvas/MainMenuPanel/SettingsButton\nframes 5\n"
                  "slider Canvas/SettingsPanel/Window/music 0.25\n"
                  "dropdown Canvas/SettingsPanel/Window/quality 0\n"
                  "drag 1200 700 1300 700 0.25\nkey escape\nrun 1\napp background\n");
    // Both runs capture into the same two files in `dir`. That works because RunProgram has
    // already copied the text into its result when the next run overwrites them.
    const ProgramRun recorded = RunProgram(
        "--headless --scenario " + script + " --data-dir " + data + " --record " + recording, dir.path);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    fs::remove_all(data);
    const ProgramRun replayed =
        RunProgram("--headless --scenario " + recording + " --data-dir " + data, dir.path);
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
    // Two empty logs would be equal as well, so one line the session must have reached is looked
    // for.
    EXPECT_NE(recorded.out.find("info: Game data saved."), std::string::npos) << recorded.out;

    // A file that cannot be created ends the program with status 1 before play, unlike one whose
    // later writes fail.
    const ProgramRun unwritable =
        RunProgram("--headless --record " + dir.path + "/no/such/folder/r.txt", dir.path);
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(
        unwritable.err.starts_with("droppoint: cannot write the recording " + dir.path + "/no/such/folder"))
        << unwritable.err;
}

// A recording is created empty where it is asked for: inside the data folder it would write over the save or
// the preferences it is meant to replay from.
TEST(Recorder, ARecordingInsideTheDataFolderIsRefusedBeforeAnythingIsWritten) {
    TempFolder dir;
    const std::string data = dir.path + "/data",
                      script = WriteScenario(dir.path, "ads fill all off\nrun 1\n");
    ASSERT_EQ(RunProgram("--headless --scenario " + script + " --data-dir " + data, dir.path).status, 0);
    ASSERT_EQ(RunProgram("--headless --scenario " + WriteScenario(dir.path, "app background\n") +
                             " --data-dir " + data,
                         dir.path)
                  .status,
              0);
    // FileText gives an empty string for a missing file, so this makes sure there is a save for
    // the refused runs to leave alone.
    const std::string saved = FileText(data + "/gamedata.json");
    ASSERT_NE(saved, "");
    fs::create_directory_symlink(data, dir.path + "/link");
    // The same folder is reached by its plain path, through a symbolic link and by way of "..", so
    // comparing the text of the paths would not be enough. The target under "new" has no folder
    // yet, and the refusal must not create one.
    for (const std::string& target : {data + "/gamedata.json", data + "/prefs.sqlite", data + "/new/r.txt",
                                      dir.path + "/link/gamedata.json", data + "/../data/gamedata.json"}) {
        const ProgramRun run = RunProgram(
            "--headless --scenario " + script + " --data-dir " + data + " --record " + target, dir.path);
        EXPECT_EQ(run.status, 2) << target;
        EXPECT_TRUE(run.err.starts_with("droppoint: --record " + target + " is inside the data folder " +
                                        data +
                                        ": the recording would write over what the game keeps there\n"))
            << run.err;
        EXPECT_EQ(run.out, "") << target << ": nothing ran";
    }
    EXPECT_EQ(FileText(data + "/gamedata.json"), saved);
    EXPECT_FALSE(fs::exists(data + "/new"));
    // Beside it, under a name that only starts the same, is no place inside it.
    EXPECT_EQ(RunProgram("--headless --scenario " + script + " --data-dir " + data + " --record " + data +
                             "-recording.txt",
                         dir.path)
                  .status,
              0);
    // Playing without --data-dir keeps its data in the player's own folder.
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the pointer getenv returned. A null
    // pointer means the variable was not set, and it is then removed again afterwards and not left
    // behind empty.
    const std::string kept = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir.path.c_str(), 1);
    // The child inherits the changed variable, so its default data folder is `droppoint` under
    // `dir`, and this target lies inside it.
    const ProgramRun play = RunProgram("--headless --record " + dir.path + "/droppoint/r.txt", dir.path);
    if (old)
        ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(play.status, 2);
    EXPECT_NE(play.err.find("is inside the data folder " + dir.path + "/droppoint"), std::string::npos)
        << play.err;
}

TEST(Recorder, ARecordingThatCannotBeWrittenIsSaidOnceOnStandardErrorAndTheGameGoesOn) {
    TempFolder dir;
    const std::string data = dir.path + "/data";
    const std::string script = WriteScenario(dir.path, "ads fill all off\nrun 2.1\n" + std::string(kAccept) +
                                                           "\nrun 7\nkey e\nrun 1\n");
    // The same script without a recording gives the log to compare with. The data is then deleted
    // so that both runs start from nothing.
    const ProgramRun plain = RunProgram("--headless --scenario " + script + " --data-dir " + data, dir.path);
    fs::remove_all(data);
    // On Linux /dev/full opens normally and refuses each write with "No space left on device", so
    // the failure comes after the recording has been opened.
    const ProgramRun full = RunProgram(
        "--headless --scenario " + script + " --data-dir " + data + " --record /dev/full", dir.path);
    EXPECT_EQ(full.status, 0) << full.err;
    // Compared as a whole and not searched, so a message repeated for later frames would fail
    // here.
    EXPECT_EQ(
        full.err,
        "droppoint: the recording stopped: cannot write the recording /dev/full: No space left on device\n");
    EXPECT_EQ(full.out, plain.out) << "the game's own log is as it would be";
}

} // namespace
} // namespace dp::test
