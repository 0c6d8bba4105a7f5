// The audio model on its own: clips timed from their files, mixer groups, players and the listener pause,
// heard through the null backend.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace dp::test {
namespace {

// Gives each test a fresh engine and audio state with a small mixer in it, the Music group below
// Master and Master below the mixer. The tests drive players through frames and read the result
// from the null backend.
class AudioModel : public testing::Test {
protected:
    // Engine, audio and log output are shared by the whole process, so they are reset here as well
    // as in TearDown, and a test does not depend on what ran before it. The content root is set
    // after the reset, and clips are looked up from it.
    void SetUp() override {
        Engine::Get().Reset();
        Engine::Get().SetContentRoot(DP_CONTENT_DIR);
        ResetAudio();
        Log::SetConsoleOutput(false);
        mixerObject = GameObject::Create("Mixer");
        mixer = mixerObject->AddComponent<AudioMixer>();
        master = Group("Master", mixerObject, "masterVolume");
        music = Group("Music", master->gameObject(), "musicVolume");
    }
    void TearDown() override {
        Engine::Get().Reset();
        ResetAudio();
        Log::SetConsoleOutput(true);
    }
    // A group's place in the mixer comes from its object's parent, and `exposed` is the name under
    // which the mixer's SetFloat and GetFloat reach its volume.
    static AudioMixerGroup* Group(const std::string& name, GameObject* parent, const std::string& exposed) {
        GameObject* go = GameObject::Create(name);
        go->transform.SetParent(&parent->transform, false);
        auto* g = go->AddComponent<AudioMixerGroup>();
        g->exposedVolume = exposed;
        return g;
    }
    // playOnAwake is switched off before any frame can run, so a test's own Play() is what starts
    // the sound. Players go through Music, and so through Master as well.
    AudioSource* Player(const std::string& name, const AudioClip& clip, bool loop = false) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        s->loop = loop;
        s->outputAudioMixerGroup = Ref<AudioMixerGroup>(music);
        return s;
    }
    // The cast is to a reference, so it throws std::bad_cast if a different backend is installed.
    static NullAudioBackend& Backend() { return dynamic_cast<NullAudioBackend&>(AudioBackend::Get()); }
    static void Frames(int n, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            Engine::Get().Frame(seconds);
    }

    GameObject* mixerObject = nullptr;
    AudioMixer* mixer = nullptr;
    AudioMixerGroup* master = nullptr;
    AudioMixerGroup* music = nullptr;
};

TEST_F(AudioModel, ClipsAreTimedFromTheirFilesAndAMissingOneIsReportedOnce) {
    const AudioClipInfo* click = FindAudioClip("sfx/click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->frequency, 22050);
    EXPECT_EQ(click->channels, 1);
    EXPECT_NEAR(click->length, 0.06, 1e-3);

    // Both lookups return null, but the second must add no line to the log.
    LogCapture log;
    EXPECT_EQ(FindAudioClip("sfx/no_such_sound"), nullptr);
    EXPECT_EQ(FindAudioClip("sfx/no_such_sound"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text.rfind("No sound sfx/no_such_sound (no file ", 0), 0u)
        << log.Lines()[0].text;

    // A file cut short is timed by what it holds, not by what its header claims.
    const std::string cut = (std::filesystem::temp_directory_path() / "dp-cut-click.wav").string();
    std::filesystem::copy_file(click->path, cut, std::filesystem::copy_options::overwrite_existing);
    // 44 bytes of header and 100 samples of 2 bytes each. The clip has one channel, so that makes
    // 100 frames, while the header still claims the full 0.06 s, about 1323 frames at 22050 Hz.
    std::filesystem::resize_file(cut, 44 + 2 * 100);
    AudioClipInfo info;
    std::string error;
    ASSERT_TRUE(ReadWavInfo(cut, info, error)) << error;
    EXPECT_EQ(info.frames, 100);
    std::ofstream(cut, std::ios::trunc) << "not a sound";
    EXPECT_FALSE(ReadWavInfo(cut, info, error));
    std::filesystem::remove(cut);
}

TEST_F(AudioModel, AVoiceIsHeardThroughEveryGroupAboveItsOwn) {
    AudioSource* s = Player("theme", "music/menu_city", true);
    s->volume = 0.5f;
    // 20 * log10(0.5) is about -6.02 dB, a gain of one half. With the player's own 0.5 and the
    // same on Music, the voice ends up at 0.5 * 0.5 * 0.5 = 0.125, and it has that gain from
    // Play() on, before any frame.
    EXPECT_TRUE(mixer->SetFloat("masterVolume", 20.0f * std::log10(0.5f)));
    EXPECT_TRUE(mixer->SetFloat("musicVolume", 20.0f * std::log10(0.5f)));
    EXPECT_FALSE(mixer->SetFloat("noSuchVolume", 0.0f));
    s->Play();
    ASSERT_EQ(Backend().voices.size(), 1u);
    EXPECT_NEAR(Backend().voices.begin()->second.settings.gain, 0.125f, 1e-5);

    // Silence on the master group reaches the voice in the next frame.
    mixer->SetFloat("masterVolume", -INFINITY);
    Frames(1);
    EXPECT_EQ(Backend().voices.begin()->second.settings.gain, 0.0f);
    float db = 0;
    ASSERT_TRUE(mixer->GetFloat("masterVolume", db));
    EXPECT_EQ(db, -INFINITY);
    // A volume that is not a number becomes silence and does not spread into the gains multiplied
    // with it.
    EXPECT_EQ(DecibelsToGain(NAN), 0.0f);
}

TEST_F(AudioModel, AOneShotEndsAtItsLengthInRealTimeWhileALoopGoesOn) {
    Frames(1);
    Time::timeScale = 0; // players run on real time
    AudioSource* click = Player("click", "sfx/click");
    AudioSource* theme = Player("theme", "music/menu_city", true);
    click->Play();
    theme->Play();
    Frames(3); // 0.05 s of the 0.06 s click
    EXPECT_TRUE(click->isPlaying());
    EXPECT_NEAR(click->time(), 0.05, 1e-6);
    // The fourth frame brings the time to about 0.067 s, past the end of the 0.06 s click.
    Frames(1);
    EXPECT_FALSE(click->isPlaying());
    EXPECT_EQ(Backend().voices.size(), 1u) << "only the loop still sounds";

    const double length = FindAudioClip("music/menu_city")->length;
    // One full round of the loop and at least half a second more. A theme of 10 s would give 630
    // frames, and with the 4 already run its position would be 634 / 60 - 10, about 0.57 s.
    const int more = static_cast<int>(std::ceil(length * 60)) + 30;
    Frames(more);
    EXPECT_TRUE(theme->isPlaying());
    EXPECT_NEAR(theme->time(), std::fmod((4 + more) / 60.0, length), 1e-4) << "it went round and on";
}

TEST_F(AudioModel, AReplayRestartsTheOneVoiceAndThePauseHoldsEveryPlayer) {
    AudioSource* theme = Player("theme", "music/menu_city", true);
    theme->Play();
    Frames(30);
    // Playing again while still sounding goes back to the start on the same player: one voice
    // remains, but the backend counts two starts.
    theme->Play();
    EXPECT_EQ(theme->time(), 0.0);
    EXPECT_EQ(Backend().voices.size(), 1u);
    EXPECT_EQ(Backend().PlayCount("music/menu_city"), 2);

    Frames(10);
    const double at = theme->time();
    AudioListener::SetPause(true);
    // A full second of frames passes during the pause without moving the position. The 6 frames
    // after it add 0.1 s to where it was held.
    Frames(60);
    EXPECT_EQ(theme->time(), at);
    EXPECT_TRUE(theme->isPlaying()) << "a paused player still counts as playing";
    EXPECT_TRUE(Backend().paused);
    AudioListener::SetPause(false);
    Frames(6);
    EXPECT_NEAR(theme->time(), at + 0.1, 1e-6);

    // A player that is switched off stops, and does not come back by itself.
    theme->gameObject()->SetActive(false);
    EXPECT_FALSE(theme->isPlaying());
    EXPECT_TRUE(Backend().voices.empty());
    theme->gameObject()->SetActive(true);
    EXPECT_FALSE(theme->isPlaying());
}

// A headless run can go on for hours: the null backend keeps only the latest events, and counts every start.
TEST_F(AudioModel, TheNullBackendKeepsTheLatestEventsAndCountsEveryStart) {
    AudioSource* click = Player("click", "sfx/click");
    AudioSource* theme = Player("theme", "music/menu_city", true);
    // Three times what the backend keeps, so older events have to be dropped while the count of
    // starts goes on.
    constexpr int kClicks = 3 * NullAudioBackend::kEventWindow;
    for (int i = 0; i < kClicks; ++i) {
        click->Play();
        if (i % 100 == 0) Frames(1);
    }
    theme->Play();
    AudioListener::SetPause(true);
    theme->Stop();
    using Kind = NullAudioBackend::Event::Kind;
    const auto& events = Backend().events;
    ASSERT_EQ(events.size(), NullAudioBackend::kEventWindow);
    EXPECT_EQ(Backend().PlayCount("sfx/click"), kClicks) << "every start counts, not only those still kept";
    EXPECT_EQ(Backend().PlayCount("music/menu_city"), 1);
    // Stepping back four from the end needs at least four events, so this stops the test before an
    // invalid iterator is made.
    ASSERT_GE(events.size(), 4u);
    // Points into the backend's own list, so it may only be used until ResetAudio below clears it.
    const auto last = events.end() - 4;
    EXPECT_EQ(last[0].kind, Kind::Play);
    EXPECT_EQ(last[0].clip, "sfx/click");
    EXPECT_EQ(last[1].kind, Kind::Play);
    EXPECT_EQ(last[1].clip, "music/menu_city");
    EXPECT_EQ(last[2].kind, Kind::Pause);
    EXPECT_EQ(last[3].kind, Kind::Stop);
    EXPECT_EQ(last[3].clip, "music/menu_city");

    // A reset clears the counts along with the events, so starts from one test do not show up in
    // the next.
    ResetAudio();
    EXPECT_TRUE(Backend().events.empty());
    EXPECT_EQ(Backend().PlayCount("sfx/click"), 0);
}

} // namespace
} // namespace dp::test
