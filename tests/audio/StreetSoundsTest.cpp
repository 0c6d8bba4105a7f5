// The street's sounds on real bodies: the engine by its revs in few pitches, thumps by how hard a car hits,
// tyres on a slide, footsteps by walking speed, the SFX group's volume, and silence while game time stands.
#include <cmath>
#include <set>
#include "actors/CarAudio.h"
#include "actors/FootstepAudio.h"
#include "actors/StreetSounds.h"
#include "core/AudioManager.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/SceneLoader.h"
#include "platform/packages/CarController.h"
#include "platform/packages/OnFootCharacter.h"
#include "world/WorldFixture.h"

namespace dp::worldtest {
namespace {

class StreetSounds : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ResetAudio();
        Time::timeScale = 1;
    }
    void TearDown() override {
        Time::timeScale = 1;
        WorldTest::TearDown();
        ResetAudio();
    }
    static NullAudioBackend& Backend() { return dynamic_cast<NullAudioBackend&>(AudioBackend::Get()); }
    // The voice playing `clip` now, or null.
    static const NullAudioBackend::Voice* Sounding(const std::string& clip) {
        for (auto& [id, v] : Backend().voices)
            if (v.clip == clip) return &v;
        return nullptr;
    }
    static CarController& Car(glm::vec3 at = {0, 0.6f, 0}) {
        std::string error;
        GameObject* car = InstantiatePrefab("world/Car", nullptr, error);
        EXPECT_TRUE(car) << error;
        car->transform.SetPosition(at);
        car->AddComponent<CarAudio>();
        return *car->GetComponent<CarController>();
    }
    // The run's audio manager as the splash scene makes it, its SFX group routed through Master. Left
    // disabled: it plays nothing itself, and its start would look for the game record.
    AudioMixer* Mixer() {
        GameObject* root = GameObject::Create("AudioManager");
        auto* manager = root->AddComponent<AudioManager>();
        manager->SetEnabled(false);
        GameObject* mixerObject = GameObject::Create("Mixer");
        mixerObject->transform.SetParent(&root->transform, false);
        auto* mixer = mixerObject->AddComponent<AudioMixer>();
        GameObject* master = GameObject::Create("Master");
        master->transform.SetParent(&mixerObject->transform, false);
        master->AddComponent<AudioMixerGroup>()->exposedVolume = "masterVolume";
        GameObject* sfx = GameObject::Create("SFX");
        sfx->transform.SetParent(&master->transform, false);
        sfx->AddComponent<AudioMixerGroup>()->exposedVolume = "sfxVolume";
        manager->audioMixer = mixer;
        AudioManager::instance = manager;
        return mixer;
    }
};

TEST_F(StreetSounds, TheEngineFollowsTheRevsInFewPitchesAndStopsWithTheEngine) {
    Ground(400);
    CarController& car = Car();
    auto& audio = *car.GetComponent<CarAudio>();
    Seconds(1);
    EXPECT_EQ(Sounding("sfx/engine"), nullptr) << "a parked car is silent";
    audio.Horn();
    Frames(1);
    EXPECT_EQ(Backend().PlayCount("sfx/horn"), 0) << "no horn with the engine off";

    car.StartEngine();
    Seconds(1);
    const auto* idle = Sounding("sfx/engine");
    ASSERT_NE(idle, nullptr);
    EXPECT_FLOAT_EQ(idle->settings.pitch, audio.idlePitch);
    EXPECT_TRUE(idle->settings.loop);
    const float idleGain = idle->settings.gain;

    // Flat out along the road: the pitch climbs through each gear and drops at each shift, in whole steps.
    car.SetExternalInput(1, 0);
    std::set<float> pitches;
    int shifts = 0;
    float peak = audio.idlePitch, loudest = 0;
    for (int i = 0; i < 15 * 60; ++i) {
        Frames(1);
        const auto* v = Sounding("sfx/engine");
        ASSERT_NE(v, nullptr);
        pitches.insert(v->settings.pitch);
        loudest = std::max(loudest, v->settings.gain);
        peak = std::max(peak, v->settings.pitch);
        if (v->settings.pitch < peak - 0.2f) { // the revs fall back with the next gear
            ++shifts;
            peak = v->settings.pitch;
        }
        EXPECT_GE(v->settings.pitch, audio.idlePitch - 1e-4f);
        EXPECT_LE(v->settings.pitch, audio.topPitch + 1e-4f);
    }
    EXPECT_GT(car.Speed(), 20.0f);
    EXPECT_GE(shifts, 3) << "up through the gears";
    EXPECT_LE(pitches.size(),
              static_cast<size_t>(std::lround((audio.topPitch - audio.idlePitch) / audio.pitchStep)) + 1);
    EXPECT_GT(loudest, idleGain + 0.3f) << "louder on the throttle";

    audio.Horn();
    Frames(1);
    EXPECT_NE(Sounding("sfx/horn"), nullptr);

    car.KillEngine();
    Frames(2);
    EXPECT_EQ(Sounding("sfx/engine"), nullptr);
}

// Into a wall at a capped top speed: the thump grows with the closing speed; a creep into it is silent.
TEST_F(StreetSounds, ACarThumpsByHowHardItHits) {
    const struct {
        float speed;
        const char* clip;
    } cases[] = {
        {1.5f, nullptr}, {5.0f, "sfx/crash_light"}, {10.0f, "sfx/crash_medium"}, {18.0f, "sfx/crash_heavy"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        TearDown();
        SetUp();
        Ground(200);
        Box("Wall", {0, 1.5f, 50}, {20, 3, 1});
        // Far enough back to reach the top speed before the wall.
        CarController& car = Car({0, 0.6f, 42.0f - c.speed * c.speed / 5.0f});
        car.maxSpeed = c.speed;
        car.StartEngine();
        car.SetExternalInput(1, 0);
        Seconds(15);
        EXPECT_GT(car.transform().position().z, 44.0f) << "reached the wall";
        int thumps = 0;
        for (const char* clip : {"sfx/crash_light", "sfx/crash_medium", "sfx/crash_heavy"}) {
            const int n = Backend().PlayCount(clip);
            thumps += n;
            if (c.clip && clip == std::string(c.clip)) {
                EXPECT_GE(n, 1) << clip;
            }
        }
        // A hit may bounce back into a lighter second touch, never into a harder one.
        if (!c.clip) {
            EXPECT_EQ(thumps, 0);
        } else if (c.clip == std::string_view("sfx/crash_light")) {
            EXPECT_EQ(thumps, Backend().PlayCount(c.clip));
        }
    }
}

TEST_F(StreetSounds, TyresSquealOnASlideNotOnAStraightRun) {
    Ground(400);
    CarController& car = Car();
    Seconds(1);
    car.StartEngine();
    car.SetExternalInput(1, 0);
    Seconds(6);
    ASSERT_GT(car.Speed(), 12.0f);
    EXPECT_EQ(Backend().PlayCount("sfx/tyre_squeal"), 0);
    // Thrown sideways at speed: the tyres squeal until the slide is over.
    auto* body = car.GetComponent<Rigidbody>();
    body->velocity += car.transform().right() * 8.0f;
    Frames(3);
    EXPECT_NE(Sounding("sfx/tyre_squeal"), nullptr);
    car.SetExternalInput(0, 0);
    Seconds(4);
    EXPECT_EQ(Sounding("sfx/tyre_squeal"), nullptr);
}

// The hero's own movement is switched off and his speed set by hand: steps come by stride, not by frame.
TEST_F(StreetSounds, FootstepsComeByWalkingSpeedAndOnlyOnTheGround) {
    const struct {
        float speed;
        bool grounded;
        int low, high; // steps in 3 s
    } cases[] = {{0.0f, true, 0, 0},
                 {0.2f, true, 0, 0},
                 {2.0f, true, 7, 9},
                 {5.0f, true, 12, 13},
                 {5.0f, false, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << (c.grounded ? " on the ground" : " in the air"));
        ResetAudio();
        GameObject* hero = GameObject::Create("Hero");
        auto* walker = hero->AddComponent<OnFootCharacter>();
        walker->SetEnabled(false);
        hero->AddComponent<FootstepAudio>();
        Frames(1);
        walker->velocity = {0, 0, c.speed};
        walker->isGrounded = c.grounded;
        Seconds(3);
        const int steps = Backend().PlayCount("sfx/footstep");
        EXPECT_GE(steps, c.low);
        EXPECT_LE(steps, c.high);
        Destroy(hero);
        Frames(1);
    }
}

TEST_F(StreetSounds, TheStreetGoesThroughTheSfxGroupAndFallsSilentWhileTimeStands) {
    AudioMixer* mixer = Mixer();
    Ground(100);
    CarController& car = Car();
    car.gameObject()->AddComponent<CitySounds>();
    car.StartEngine();
    Seconds(1);
    ASSERT_NE(Sounding("sfx/engine"), nullptr);
    ASSERT_NE(Sounding("sfx/city_ambience"), nullptr);
    const float heard = Sounding("sfx/engine")->settings.gain;
    mixer->SetFloat("sfxVolume", -6.0206f);
    Frames(1);
    EXPECT_NEAR(Sounding("sfx/engine")->settings.gain, heard * 0.5f, 1e-3f);
    mixer->SetFloat("sfxVolume", -std::numeric_limits<float>::infinity()); // the slider at 0: muted
    Frames(1);
    EXPECT_EQ(Sounding("sfx/engine")->settings.gain, 0.0f);
    EXPECT_EQ(Sounding("sfx/city_ambience")->settings.gain, 0.0f);
    mixer->SetFloat("sfxVolume", 0);

    // The pause panel stops time and holds the listener: nothing of the street sounds, then all of it again.
    Time::timeScale = 0;
    AudioListener::SetPause(true);
    Frames(2);
    EXPECT_EQ(Sounding("sfx/engine"), nullptr);
    EXPECT_EQ(Sounding("sfx/city_ambience"), nullptr);
    car.GetComponent<CarAudio>()->Horn();
    Frames(1);
    EXPECT_EQ(Backend().PlayCount("sfx/horn"), 0) << "no horn under the pause";
    Time::timeScale = 1;
    AudioListener::SetPause(false);
    Frames(2);
    EXPECT_NE(Sounding("sfx/engine"), nullptr);
    EXPECT_NE(Sounding("sfx/city_ambience"), nullptr);

    // The car's object going (the scene ending) takes its sounds with it.
    Destroy(car.gameObject());
    Frames(2);
    EXPECT_TRUE(Backend().voices.empty());
}

} // namespace
} // namespace dp::worldtest
