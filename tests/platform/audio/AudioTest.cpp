/*
 * These tests drive the audio layer through a real Engine and read the results back from the
 * source, the AudioLog and a captured debug log. The first part covers the clip table: how it
 * loads from a resource folder, what it reports about bad entries and what Reload forgets. The
 * second part starts plays on AudioSource components and steps frames by hand, so the expected
 * times are frame counts at 60 a second. Table, log and listener pause are reached through static
 * calls, so the fixtures reset what one test could pass on to the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

// ---------------------------------------------------------------- table

TEST(AudioTable, TheShippedTableNamesItsClipsWithTheirLengths) {
    Engine engine;
    // The table outlives engines on the same folder, and with it the names already warned about.
    AudioTable::Reload();
    AudioClip* click = AudioTable::Get("ui_click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name(), "ui_click");
    EXPECT_FLOAT_EQ(click->length(), 0.12f);
    EXPECT_EQ(AudioTable::Get("ui_click"), click) << "one clip object per name";
    EXPECT_EQ(AudioTable::Names().front(), "ui_click") << "in the file's order";

    // Capturing starts after the successful lookups. Two misses for one name must give a single
    // warning, so the table has to remember which names it has warned about.
    ScopedLogCapture log;
    EXPECT_EQ(AudioTable::Get("no_such_clip"), nullptr);
    EXPECT_EQ(AudioTable::Get("no_such_clip"), nullptr);
    EXPECT_EQ(log->CountContaining("no clip named 'no_such_clip'"), 1) << "warned once per name";
}

// Runs the table against files written into a temporary folder, so a test decides exactly what the
// engine finds there.
class AudioTableFile : public ::testing::Test {
  protected:
    // An engine whose resource folder holds the given table text (none for nullptr).
    std::unique_ptr<Engine> EngineWith(const char* table) {
        if (table) {
            std::filesystem::create_directories(dir.path() / "Audio");
            // The unnamed stream closes at the end of this statement, so the text is on disk
            // before the engine below is built.
            std::ofstream(dir.path() / "Audio" / "AudioTable.json") << table;
        }
        EngineOptions options;
        options.resourceDir = dir.path();
        return std::make_unique<Engine>(options);
    }
    // Declared in the fixture, so the folder outlives the engines, which are locals of the test
    // bodies.
    test::TempDir dir;
};

TEST_F(AudioTableFile, BadTablesAndEntriesAreReportedAndLeaveTheGoodOnes) {
    // A null table means that no file is written. The messages are fragments that must each appear
    // somewhere in the log.
    struct Case {
        const char* name;
        const char* table;
        std::vector<std::string> clips;
        std::vector<std::string> messages;
    };
    // Entry numbers in the messages count from 0 and include the bad entries: the bare 7 is the
    // eighth element and is reported as clip 7. Length 0 is accepted, so "e" stays, while -1 is
    // refused.
    const Case cases[] = {
        {"missing file", nullptr, {}, {"no audio table at"}},
        {"not json", "{ clips: ", {}, {"is not a table of clips"}},
        {"no clip list", R"({"clips": {}})", {}, {"is not a table of clips"}},
        {"bad entries",
         R"({"clips": [ {"name": "a", "length": 1}, {"length": 2}, {"name": "", "length": 1},
                        {"name": "b"}, {"name": "c", "length": "long"}, {"name": "d", "length": -1},
                        {"name": "a", "length": 5}, 7, {"name": "e", "length": 0} ]})",
         {"a", "e"},
         {"clip 1 has no name", "clip 2 has no name", "'b') has no length", "'c') has no length",
          "'d') has a negative length", "'a' is listed twice", "clip 7 has no name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the table of the previous case, so that a case without a file cannot find an old
        // one. A folder that does not exist yet is no error here.
        std::filesystem::remove_all(dir.path() / "Audio");
        auto engine = EngineWith(c.table);
        // The capture opens once the engine exists, so the messages checked below come from the
        // explicit Reload.
        ScopedLogCapture log;
        AudioTable::Reload();
        EXPECT_EQ(AudioTable::Names(), c.clips);
        for (const auto& m : c.messages) EXPECT_TRUE(log->Contains(m)) << m;
        // Only the last case keeps clips. There "a" is listed with length 1 and again with 5, and
        // the value 1 shows which entry won.
        if (!c.clips.empty()) {
            EXPECT_FLOAT_EQ(AudioTable::Get("a")->length(), 1.f) << "the first entry is kept";
        }
    }
}

TEST_F(AudioTableFile, ReloadReadsTheFileAgainAndOldClipsReadEmpty) {
    auto engine = EngineWith(R"({"clips": [{"name": "a", "length": 1}]})");
    // Held as a Ref because the clip goes away in Reload. The raw pointer from Add below has no
    // such check and is not used after the reload.
    Ref<AudioClip> old = AudioTable::Get("a");
    AudioClip* added = AudioTable::Add("runtime", 2.5f);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(AudioTable::Get("runtime"), added);

    // Opening the stream truncates the file, so the new text replaces the old, and it is closed
    // again before Reload reads it.
    std::ofstream(dir.path() / "Audio" / "AudioTable.json") << R"({"clips": [{"name": "a", "length": 3}]})";
    AudioTable::Reload();
    EXPECT_FALSE(old) << "a reference to a forgotten clip reads empty";
    EXPECT_FLOAT_EQ(AudioTable::Get("a")->length(), 3.f);
    // Reload rebuilds the table from the file alone, so a clip added at run time is lost.
    EXPECT_FALSE(AudioTable::Has("runtime"));
}

// ---------------------------------------------------------------- sources

class AudioSourceTest : public ::testing::Test {
  protected:
    // The source joins an active object before it has a clip, so its play on awake leaves no
    // entry, and tests can count log entries from zero.
    void SetUp() override {
        AudioLog::Clear();
        clip = AudioTable::Add("beep", 0.5f);  // 30 frames at 60 a second
        music = AudioTable::Add("tune", 2.f);
        source = GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
    }
    // The listener pause is static and would otherwise hold the sources of the next test.
    void TearDown() override { AudioListener::SetPause(false); }

    Engine engine;
    AudioClip* clip = nullptr;
    AudioClip* music = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, APlayEndsOnceTheClipHasRunItsLengthInRealTime) {
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Time::SetTimeScale(0);  // the game's time scale does not hold sounds
    // 29 frames are 0.483 s of a 0.5 s clip and 31 are 0.517 s. The checks stay a frame away from
    // the exact end, where rounding could decide.
    engine.RunFrames(29);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 29.f / 60, 1e-4);
    engine.RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);

    source->SetLoop(true);
    source->Play();
    // 45 frames are 0.75 s, one full pass of 0.5 s plus 0.25 s into the second.
    engine.RunFrames(45);
    EXPECT_TRUE(source->isPlaying()) << "a loop goes on";
    EXPECT_NEAR(source->time(), 0.25f, 1e-4) << "within the clip";
}

TEST_F(AudioSourceTest, PitchChangesHowLongAPlayLasts) {
    source->SetPitch(2);
    source->Play();
    // time() counts seconds of the clip: 10 frames are 1/6 s of real time, doubled by the pitch to
    // 1/3. The remaining 1/6 s takes 10 frames at pitch 1, so the play is alive after 9 and over
    // after 11.
    engine.RunFrames(10);  // a third of a second into the clip
    EXPECT_NEAR(source->time(), 1.f / 3, 1e-4);
    source->SetPitch(1);  // the last sixth of a second plays at pitch 1
    engine.RunFrames(9);
    EXPECT_TRUE(source->isPlaying());
    engine.RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnpauseGoesOnFromIt) {
    source->Play();
    engine.RunFrames(15);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // The 100 held frames do not count. After 15 frames the clip has 15 left, so 14 more leave it
    // playing and 16 end it.
    engine.RunFrames(100);
    EXPECT_NEAR(source->time(), 0.25f, 1e-4);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    engine.RunFrames(14);
    EXPECT_TRUE(source->isPlaying());
    engine.RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TheListenerPauseHoldsEverySourceButThoseThatIgnoreIt) {
    auto* menu = GameObject::Create("menu")->AddComponent<AudioSource>();
    menu->SetClip(clip);
    menu->SetIgnoreListenerPause(true);
    source->Play();
    menu->Play();
    engine.RunFrames(15);
    AudioListener::SetPause(true);
    // This one-shot is accepted during the pause but stays at its start. After the pause it has
    // run 20 of its 120 frames, while the main clip has reached 15 + 20 and ended. So isPlaying()
    // covers one-shots too, while time() follows only the main clip.
    source->PlayOneShot(music);
    engine.RunFrames(60);
    EXPECT_TRUE(source->isPlaying()) << "held, not ended";
    EXPECT_NEAR(source->time(), 0.25f, 1e-4);
    EXPECT_FALSE(menu->isPlaying()) << "ran on through the pause";
    AudioListener::SetPause(false);
    engine.RunFrames(20);
    EXPECT_EQ(source->time(), 0.f) << "the clip ended after its other half";
    EXPECT_TRUE(source->isPlaying()) << "the one-shot started in the pause still sounds";

    auto plays = AudioLog::Plays();
    // Plays lists one-shots along with normal plays in starting order: source, menu, then the
    // one-shot.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_TRUE(plays[0].audible);
    EXPECT_FALSE(plays[2].audible) << "started while the listener was paused";
}

TEST_F(AudioSourceTest, OneShotsOverlapWithTheirVolumeFactorAndStopEndsEverything) {
    source->SetVolume(0.8f);
    source->PlayOneShot(clip, 1.2f);
    engine.RunFrames(10);
    source->PlayOneShot(music, 0.3f);
    source->Play();
    // At frame 50 the "beep" one-shot (frames 0 to 30) and the main play (10 to 40) are over. Only
    // "tune", which would run to frame 130, is left for Stop to end.
    engine.RunFrames(40);
    EXPECT_TRUE(source->isPlaying()) << "the long one-shot still sounds";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    auto log = AudioLog::Entries();
    // Three starts and one Stop make four entries; the two sounds that ran out add none. The
    // volume factor is logged apart from the source volume, and 1.2 is not cut to 1.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].kind, AudioEventKind::PlayOneShot);
    EXPECT_EQ(log[0].clip, "beep");
    EXPECT_FLOAT_EQ(log[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(log[0].volumeScale, 1.2f);
    EXPECT_EQ(log[1].clip, "tune");
    EXPECT_FLOAT_EQ(log[1].volumeScale, 0.3f);
    EXPECT_EQ(log[1].frame, 10);
    EXPECT_EQ(log[2].kind, AudioEventKind::Play);
    EXPECT_EQ(log[3].kind, AudioEventKind::Stop);
    EXPECT_EQ(log[3].source, "speaker");
    EXPECT_EQ(AudioLog::Count(AudioEventKind::PlayOneShot, "tune"), 1);
}

TEST_F(AudioSourceTest, SettingsAreKeptInRangeAndBadCallsAreReported) {
    ScopedLogCapture log;
    source->SetVolume(1.5f);
    EXPECT_EQ(source->volume(), 1.f);
    source->SetVolume(-1);
    EXPECT_EQ(source->volume(), 0.f);
    source->SetVolume(0.4f);
    // NaN compares false with both limits, so a plain clamp can let it through. The setter refuses
    // it and keeps 0.4.
    source->SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(source->volume(), 0.4f);
    EXPECT_TRUE(log->Contains(LogType::Warning, "the volume must be a number"));

    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "PlayOneShot was called with no clip"));
    source->SetEnabled(false);
    source->Play();
    EXPECT_TRUE(log->Contains(LogType::Warning, "cannot play a disabled audio source"));
    // Refused calls leave no trace in AudioLog; they show up only in the debug log.
    EXPECT_TRUE(AudioLog::Entries().empty());

    source->SetEnabled(true);
    source->SetMute(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying()) << "a muted source still plays";
    EXPECT_FALSE(AudioLog::Plays().back().audible);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithEachEnableAndDisablingSilences) {
    auto* go = GameObject::Create("ambience");
    // Inactive while the component is added, so the clip is in place before the first enable
    // triggers play on awake.
    go->SetActive(false);
    auto* ambience = go->AddComponent<AudioSource>();
    ambience->SetClip(music);
    go->SetActive(true);
    EXPECT_TRUE(ambience->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(ambience->isPlaying());
    ambience->SetPlayOnAwake(false);
    go->SetActive(true);
    EXPECT_FALSE(ambience->isPlaying());
    EXPECT_EQ(AudioLog::Count(AudioEventKind::Play, "tune"), 1);
}

TEST_F(AudioSourceTest, ANewClipOrAForgottenClipEndsThePlay) {
    source->Play();
    source->PlayOneShot(clip);
    source->SetClip(music);
    EXPECT_TRUE(source->isPlaying()) << "the one-shot goes on";
    // 31 frames outlast the 30 of the "beep" one-shot. Had SetClip carried the main play over to
    // "tune", the source would still be playing here.
    engine.RunFrames(31);
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    // The clips were added at run time, so Reload forgets them, and the source must cope with its
    // clip vanishing in mid-play.
    AudioTable::Reload();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->clip(), nullptr);
}

TEST_F(AudioSourceTest, AClipPlayedAtAPointGoesAwayWhenItEnds) {
    AudioSource::PlayClipAtPoint(clip, {1, 2, 3}, 0.5f);
    auto* go = GameObject::Find("One shot audio");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform().position(), Vector3(1, 2, 3));
    EXPECT_TRUE(go->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FLOAT_EQ(AudioLog::Plays("beep").back().volume, 0.5f);
    // The clip needs 30 frames; the other two leave room for its object to be removed.
    engine.RunFrames(32);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

}  // namespace
