/*
 * Checks the game's sound through a headless session: volumes turned into decibels, music moving
 * between track pools as scenes change, effects played by name, and the rule that one manager
 * stays. Commands drive the session through the Harness. What sounds is read back from the text
 * that `print audio` writes, or as play counts from the null audio backend. Tests also reach into
 * AudioManager::instance, but only after the Harness has run the first commands.
 */
#include <cmath>
#include <string>
#include <vector>
#include "core/AudioManager.h"
#include "core/GameDataManager.h"
#include "core/Harness.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"

namespace dp::test {
namespace {

// Every line of `print audio`.
std::vector<std::string> PrintAudio(Harness& h) {
    // The harness collects output for its whole life, so the size taken before the command marks
    // where this answer begins.
    const size_t before = h.lines.size();
    h.Do("print audio");
    return std::vector<std::string>(h.lines.begin() + before, h.lines.end());
}

// The names of the players that play now.
std::vector<std::string> Playing(Harness& h) {
    std::vector<std::string> names;
    // A line such as `= playing click ...` has a ten-character prefix; the name runs from there to
    // the next space, here at 15, which gives five characters.
    for (const std::string& l : PrintAudio(h))
        if (l.rfind("= playing ", 0) == 0) names.push_back(l.substr(10, l.find(' ', 10) - 10));
    return names;
}

bool InPool(const std::vector<Audio>& pool, const std::string& name) {
    for (const Audio& a : pool)
        if (a.soundName == name) return true;
    return false;
}

// The cast to a reference throws std::bad_cast if another backend is active, so a test stops here
// instead of reading counts from the wrong object.
NullAudioBackend& Backend() {
    return dynamic_cast<NullAudioBackend&>(AudioBackend::Get());
}

TEST(AudioManager, StartsWithTheRecordsVolumesInDecibelsAndAPlayerPerSound) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    // The starting volumes are 0.7 for master and 0.6 for music and effects: 20 * log10(0.7) is
    // about -3.098 and 20 * log10(0.6) about -4.437. Nothing plays yet, so the mixer line is the
    // whole answer.
    EXPECT_EQ(PrintAudio(h), std::vector<std::string>{"= mixer -3.0980396 -4.4369745 -4.4369745 running"});
    AudioManager& audio = *AudioManager::instance;
    for (auto* pool : {&audio.sfx, &audio.loadingSound, &audio.mainMenuSound, &audio.gameplaySound})
        for (const Audio& a : *pool) {
            ASSERT_TRUE(a.soundAudioSource) << a.soundName;
            EXPECT_EQ(a.soundAudioSource->name(), a.soundName);
            EXPECT_EQ(a.soundAudioSource->clip, a.soundClip);
            EXPECT_EQ(a.soundAudioSource->loop, a.loop);
            EXPECT_FALSE(a.soundAudioSource->isPlaying());
        }
    EXPECT_EQ(audio.sfx.size(), 6u);
    AudioListener::SetPause(true);
    EXPECT_EQ(PrintAudio(h)[0], "= mixer -3.0980396 -4.4369745 -4.4369745 paused");
}

TEST(AudioManager, VolumesBecomeDecibelsAndAreStoredInTheRecord) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    struct Case {
        float linear;
        float decibels;
    } cases[] = {{1.0f, 0.0f}, {0.5f, -6.0206f}, {0.25f, -12.0412f}, {0.1f, -20.0f}, {0.0f, -INFINITY}};
    AudioManager& audio = *AudioManager::instance;
    // Master and effects volumes are set afresh for each case while the music volume varies, so a
    // mix-up between the three would show.
    for (const Case& c : cases) {
        audio.masterVolume = 0.7f;
        audio.musicVolume = c.linear;
        audio.sfxVolume = 0.6f;
        h.Do("call AudioManager AudioManager SetVolume");
        float db = 0;
        ASSERT_TRUE(audio.audioMixer->GetFloat("musicVolume", db));
        // Zero gives minus infinity, and the difference of two infinities is NaN, which fits no
        // tolerance, so this case is compared exactly.
        if (std::isinf(c.decibels))
            EXPECT_EQ(db, c.decibels);
        else
            EXPECT_NEAR(db, c.decibels, 1e-3) << c.linear;
        EXPECT_EQ(GameDataManager::instance->gameData.musicVolume, c.linear);
        EXPECT_EQ(GameDataManager::instance->gameData.masterVolume, 0.7f);
    }
    // The last case left the music volume at zero, hence -inf in the second place; 0.7 and 0.6
    // keep the other two at their starting levels.
    EXPECT_EQ(PrintAudio(h)[0], "= mixer -3.0980396 -inf -4.4369745 running");
}

TEST(AudioManager, MusicSwitchesPoolsAcrossSceneLoads) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("run 2.1");
    h.Do(kAccept);
    EXPECT_TRUE(Playing(h).empty()) << "the splash plays no music of its own";
    h.Do("run 0.5"); // the load starts
    AudioManager& audio = *AudioManager::instance;
    auto playing = Playing(h);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_TRUE(InPool(audio.loadingSound, playing[0])) << playing[0];
    // Counting exactly one player after each load catches both a track that was left running and a
    // pool that failed to start.
    h.Do("run 6.5");
    ASSERT_EQ(h.Ask("print scene"), "home");
    playing = Playing(h);
    ASSERT_EQ(playing.size(), 1u) << "arriving home stops the loading track";
    EXPECT_TRUE(InPool(audio.mainMenuSound, playing[0])) << playing[0];
    EXPECT_EQ(playing[0], audio.mainMenuSound[audio.currentMainMenuSoundIndex].soundName);

    h.Do("load gameplay");
    playing = Playing(h);
    ASSERT_EQ(playing.size(), 1u) << "a load stops the menu track at once";
    EXPECT_TRUE(InPool(audio.loadingSound, playing[0])) << playing[0];
    h.Do("run 7");
    ASSERT_EQ(h.Ask("print scene"), "gameplay");
    playing = Playing(h);
    // The street's own ambience plays under the music there.
    std::erase(playing, "CityAmbience");
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_TRUE(InPool(audio.gameplaySound, playing[0])) << playing[0];

    h.Do("load home");
    h.Do("run 7");
    playing = Playing(h);
    ASSERT_EQ(playing.size(), 1u) << "the gameplay track gave way to the loading one, and that to the menu's";
    EXPECT_TRUE(InPool(audio.mainMenuSound, playing[0]));
}

TEST(AudioManager, AnEffectPlayedTwiceInAFrameRestartsItsOnePlayer) {
    TempFolder dir;
    Harness h(dir.path);
    ASSERT_TRUE(h.ReachHome());
    // The count covers the whole session, so the clicks already made are taken as a base.
    const int before = Backend().PlayCount("sfx/click"); // the home menu clicks as it opens
    h.Do("call AudioManager AudioManager PlaySound click");
    h.Do("call AudioManager AudioManager PlaySound click");
    h.Do("call AudioManager AudioManager PlaySound nothingByThatName");
    h.Do("call AudioManager AudioManager PlaySound Click"); // names compare exactly
    // The click is still playing and is listed before the music, so the last name is the menu
    // track.
    const std::string menuTrack = Playing(h).back();
    h.Do("call AudioManager AudioManager PlaySound " + menuTrack); // music pools are not searched
    EXPECT_EQ(Playing(h), (std::vector<std::string>{"click", menuTrack}));
    // Two starts but one `click` entry in the list: the second call restarted the same player. The
    // capitalised name did not add a third.
    EXPECT_EQ(Backend().PlayCount("sfx/click"), before + 2);
    h.Do("call AudioManager AudioManager StopSound click");
    EXPECT_EQ(Playing(h), std::vector<std::string>{menuTrack});
}

TEST(AudioManager, APoolPicksAmongItsTracksAndPlaysOneAtATime) {
    TempFolder dir;
    Session::Options seeded;
    seeded.seed = 3;
    Harness h(dir.path, seeded);
    ASSERT_TRUE(h.ReachHome());
    AudioManager& audio = *AudioManager::instance;
    // Starting a pool again while it plays switches tracks instead of layering them.
    for (int i = 0; i < 8; ++i) {
        // The first call also has to silence the menu track that ReachHome left playing.
        audio.PlayLoadingSound(true);
        EXPECT_EQ(Playing(h).size(), 1u);
    }
    // With one track left, the pick can only be index 0, and repeated starts must not add a second
    // player.
    audio.mainMenuSound.resize(1);
    for (int i = 0; i < 5; ++i) {
        audio.PlayMainMenuSound(true);
        EXPECT_EQ(audio.currentMainMenuSoundIndex, 0);
        EXPECT_EQ(Playing(h), std::vector<std::string>{audio.mainMenuSound[0].soundName});
    }
    audio.gameplaySound.clear();
    audio.PlayLoadingSound(true);
    audio.PlayGameplaySound(true);
    audio.PlayGameplaySound(false);
    EXPECT_EQ(Playing(h), std::vector<std::string>{})
        << "an empty pool plays nothing and still stops loading music";
}

TEST(AudioManager, ALaterCopyRemovesItselfAndTheFirstKeepsPlaying) {
    TempFolder dir;
    Harness h(dir.path);
    h.Do("frames 1");
    Ref<AudioManager> first = AudioManager::instance;
    std::string error;
    GameObject* copy = InstantiatePrefab("audio/AudioManager", nullptr, error);
    ASSERT_TRUE(copy) << error;
    // The copy is expected to be destroyed during the next frame, so it is watched through a Ref,
    // which then tests false, and not through the raw pointer.
    Ref<GameObject> copyRef(copy);
    h.Do("frames 1");
    EXPECT_FALSE(copyRef);
    EXPECT_TRUE(AudioManager::instance == first.get());
    // Only the first manager's players are left: one a sound of each pool.
    EXPECT_EQ(Engine::Get().FindAll<AudioSource>().size(), first->sfx.size() + first->loadingSound.size() +
                                                               first->mainMenuSound.size() +
                                                               first->gameplaySound.size());
}

} // namespace
} // namespace dp::test
