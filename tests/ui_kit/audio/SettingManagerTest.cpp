#include <gtest/gtest.h>

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/audio/SettingManager.h"

namespace {

class SettingManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* host = platform::GameObject::Create("SettingManager");
        settings = host->AddComponent<SettingManager>();
        music = host->AddComponent<platform::AudioSource>();
        music->SetPlayOnAwake(false);
        music->SetVolume(0.8f);
        music->SetLoop(true);
        music->SetClip(platform::AudioTable::Add("test_bgm", 120.f));
        music->Play();
        settings->musicAudioSource = music;
    }
    platform::Engine engine;
    SettingManager* settings = nullptr;
    platform::AudioSource* music = nullptr;
    int completed = 0;
};

TEST_F(SettingManagerTest, StopMusicFadesOutThenStopsAndCompletes) {
    settings->StopMusic(1.f, [this] { ++completed; });
    engine.RunSeconds(0.5);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->volume(), 0.4f, 0.03f);
    EXPECT_EQ(completed, 0);
    engine.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(music->volume(), 0.f);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(completed, 1);
    engine.RunFrames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(SettingManagerTest, StopMusicWithoutFadeOrSourceCompletesAtOnce) {
    settings->StopMusic(0.f, [this] { ++completed; });
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(completed, 1);

    settings->musicAudioSource = nullptr;
    settings->StopMusic(1.f, [this] { ++completed; });
    EXPECT_EQ(completed, 2);
    settings->StopMusic(1.f, nullptr);  // no callback is fine
}

TEST_F(SettingManagerTest, ImmediateStopCancelsAPendingTrackChange) {
    settings->PlayCurrentMusic();  // fades out, then would restart the track
    engine.RunSeconds(0.2);
    settings->StopMusic(0.f, nullptr);
    engine.RunSeconds(2.0);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(settings->IsFading());
}

TEST_F(SettingManagerTest, PlayCurrentMusicRestartsTheTrackAtHalfTheBaseVolume) {
    settings->PlayCurrentMusic();
    engine.RunSeconds(0.5 + 1.0 + 0.1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
    EXPECT_FALSE(settings->IsFading());
}

}  // namespace
