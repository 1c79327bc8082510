/*
 * Checks the game's audio from name table to running service: sound names keep their stored
 * numbers, volume scales and clips match those names, and SettingManager plays, delays, loops and
 * fades accordingly. Effects are judged by AudioLog, which records one-shots, and music by the
 * volume, clip and play state of a single source. The service cases step an engine with
 * RunSeconds, so a fade is sampled at chosen moments and compared with a tolerance. The player
 * record supplies the sound and music switches, and the audio table is kept between requests, so
 * the fixture deals with both around each case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"
#include "ui_kit/audio/AudioDefaultSO.h"
#include "ui_kit/audio/AudioVolumeConstant.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"

using platform::AudioEventKind;
using platform::AudioLog;

namespace {

// ---------------------------------------------------------------- the name table

// Stored in templates: every number must stay exactly as shipped.
constexpr const char* kNumbers =
    "gameplay_bgm 1 home_bgm 2 booster_broom 3 booster_hammer 4 booster_scissor 5 earn_coin 6 "
    "win_celebration 7 button 8 box_in 9 box_out 10 shop_open 11 warning 12 key_ingame_in 13 "
    "small_reward 14 big_reward 15 knitting 16 lose_popup 17 booster_add_box 18 chain_offer_lock 19 "
    "chain_offer_unlock 20 chain_offer_move 21 candy_collect 22 pumpkin_smash 23 pumpkin_explode 24 "
    "massive_deal 25 get_booster 26 negative_popup 27 magical_poof 28 wt_ice_break 29 "
    "wt_ice_break_have_trinkets 30 wt_found_trinkets 31 wt_place_on_tree 32 wt_finish_stage 33 "
    "wt_change_gameplay 34 wt_change_stage 35 wt_swish_trinkets 36 wt_tree_complete 37 wt_fireworks 38 "
    "endless_presents_claim 39 endless_presents_get_snowflake 40 endless_presents_unlock_stage 41 "
    "endless_presents_get_bonus 42 key_ingame_out 43 sa_falling 44 dazzling_drop_spin 45 "
    "dazzling_drop_win 46 dazzling_drop_bgm 47 locked_button 48 popup_sooc 49 ruvi_count_start 50 "
    "ruvi_counting 51 ws_milestone_reach 52 ws_fish_happy 53 ws_fish_goup 54 ws_fish_godown 55 "
    "open_chest 56 firework_explosion_1 57 firework_explosion_2 58 open_deluxe_box_1 59 "
    "open_deluxe_box_2 60 kc_collect_item 61 anni_block_hit 62 anni_full_item_found 63 "
    "anni_item_hit_header 64 anni_stage_complete 65 anni_change_stage 66 card_start_claim_pack 100 "
    "card_pack_rip 101 new_card_reward 102 gold_card_reward 103 card_to_star 104 card_star_to_chest 105 "
    "card_set_reward 106 card_season_reward 107 card_duplicate 108 umbrella_token_hit 109 "
    "umbrella_reward_ready 110 booster_knit_picker 111 nightmare_rank_step 112 "
    "nightmare_rank_complete 113 nightmare_level_shift 114 nightmare_appear 115 nightmare_disappear 116 "
    "nightmare_token_hit_icon 117 booster_paint_brush 118 swamp_jump 119 swamp_milestone_sink 120 "
    "swamp_water_splash 121 swamp_count 122 swamp_ting 123";

// Splits the table above into name and number pairs; the loop ends when an extraction fails, which
// here is the end of the text.
std::vector<std::pair<std::string, int>> ShippedNumbers() {
    std::vector<std::pair<std::string, int>> out;
    std::istringstream in(kNumbers);
    std::string name;
    int number = 0;
    while (in >> name >> number) out.emplace_back(name, number);
    return out;
}

TEST(EnumAudioTest, EveryNameKeepsItsShippedNumberAndNoOtherNumberIsAName) {
    const auto shipped = ShippedNumbers();
    // Numbers 1 to 66 give 66 names and 100 to 123 give 24, together 90. A sound added under an
    // unused number up to 130 fails this case until it is listed and counted.
    ASSERT_EQ(shipped.size(), 90u);
    std::unordered_set<int> used;
    for (const auto& [name, number] : shipped) {
        SCOPED_TRACE(name);
        // Both directions are checked, since a stored number has to lead back to the name it was
        // saved under.
        const auto byName = EnumAudioFromName(name);
        ASSERT_TRUE(byName.has_value());
        EXPECT_EQ(static_cast<int>(*byName), number);
        ASSERT_TRUE(EnumAudioFromInt(number).has_value());
        EXPECT_EQ(EnumAudioName(*EnumAudioFromInt(number)), name);
        used.insert(number);
    }
    // The gap between 66 and 100, and past the end, names nothing (a stored number there is junk).
    for (int number = 1; number <= 130; ++number)
        if (!used.count(number)) {
            EXPECT_FALSE(EnumAudioFromInt(number).has_value()) << number;
        }
    // Zero is an accepted number that yields None, unlike a number in the gap, which yields no
    // value at all.
    EXPECT_EQ(EnumAudioFromInt(0), EnumAudio::None);
    EXPECT_TRUE(EnumAudioName(EnumAudio::None).empty());
    // A longer text that merely begins with a known name is not accepted.
    EXPECT_FALSE(EnumAudioFromName("button_click").has_value());
}

TEST(EnumAudioTest, VolumeScalesFollowTheMixTable) {
    // Only the exceptions are listed. The loop at the end requires scale 1 for the remaining
    // shipped names, so a change to the mix has to be entered here as well.
    const std::vector<std::pair<float, std::vector<EnumAudio>>> table = {
        {0.3f, {EnumAudio::home_bgm, EnumAudio::dazzling_drop_bgm}},
        {0.5f, {EnumAudio::wt_found_trinkets}},
        {0.6f,
         {EnumAudio::earn_coin, EnumAudio::box_in, EnumAudio::warning, EnumAudio::key_ingame_in,
          EnumAudio::big_reward, EnumAudio::knitting, EnumAudio::candy_collect, EnumAudio::negative_popup,
          EnumAudio::key_ingame_out, EnumAudio::dazzling_drop_spin, EnumAudio::open_chest}},
        {0.75f, {EnumAudio::magical_poof}},
        {0.8f, {EnumAudio::shop_open, EnumAudio::booster_add_box, EnumAudio::booster_knit_picker}},
        {0.9f,
         {EnumAudio::new_card_reward, EnumAudio::gold_card_reward, EnumAudio::card_to_star,
          EnumAudio::card_star_to_chest}},
        {1.2f, {EnumAudio::get_booster}},
    };
    std::unordered_set<int> listed;
    for (const auto& [scale, names] : table) {
        for (EnumAudio audio : names) {
            EXPECT_FLOAT_EQ(AudioVolumeConstant::GetVolumeScale(audio), scale) << EnumAudioName(audio);
            listed.insert(static_cast<int>(audio));
        }
    }
    for (const auto& [name, number] : ShippedNumbers())
        if (!listed.count(number)) {
            EXPECT_FLOAT_EQ(AudioVolumeConstant::GetVolumeScale(*EnumAudioFromInt(number)), 1.f) << name;
        }
}

// ---------------------------------------------------------------- the audio table asset

class AudioDefaultSOTest : public ::testing::Test {
  protected:
    // The kept table is shared between cases and would outlast this engine. It is let go while the
    // engine still exists, so that the next case's load counts start from its own first request.
    void TearDown() override { AudioDefaultSO::ReloadCachedInstance(); }
    platform::Engine engine;
};

TEST_F(AudioDefaultSOTest, TheShippedTableGivesEveryNameAClip) {
    platform::ScopedLogCapture log;
    const AudioDefaultSO* table = AudioDefaultSO::Instance();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(log->CountContaining("[AudioDefaultSO] Resource Load at Path AudioDefaultSOVer3"), 1);
    for (const auto& [name, number] : ShippedNumbers()) {
        SCOPED_TRACE(name);
        // Finding the entry and resolving its clip are separate checks: an entry can exist and
        // still yield no clip, as the next case shows.
        const auto info = table->GetAudioInfoByEnumAudio(*EnumAudioFromInt(number));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(static_cast<int>(info->Id()), number);
        EXPECT_NE(info->AudioClip(), nullptr);
    }
    EXPECT_FALSE(table->GetAudioInfoByEnumAudio(EnumAudio::None).has_value());
    // Kept: the next request does not load again.
    EXPECT_EQ(AudioDefaultSO::Instance(), table);
    EXPECT_EQ(log->CountContaining("Resource Load at Path"), 1);
}

TEST_F(AudioDefaultSOTest, FirstEntryOfANameWinsAndAnEntryWithoutAClipPlaysNothing) {
    auto* table = platform::ScriptableObject::CreateInstance<AudioDefaultSO>();
    // box_in appears twice with different clips, and the first must win. The warning entry is
    // still found although its AudioClip() is null, so a caller has to check both the optional and
    // the clip.
    table->lstAudioClip = {{EnumAudio::box_in, "box_in"}, {EnumAudio::box_in, "box_out"}, {EnumAudio::warning, ""}};
    EXPECT_EQ(table->GetAudioInfoByEnumAudio(EnumAudio::box_in)->audioClip, "box_in");
    EXPECT_EQ(table->GetAudioInfoByEnumAudio(EnumAudio::warning)->AudioClip(), nullptr);
    platform::Object::Destroy(table);
}

// ---------------------------------------------------------------- the service

// A service with a music source at base volume 0.8 playing "test_bgm", and a player record.
class SettingManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The service reads its sound and music switches from this record. AudioLog is shared by
        // the whole process, so it is cleared for OneShots to list this case's effects alone.
        GameData::Install(GameData::CreateGameData());
        AudioLog::Clear();
        auto* host = platform::GameObject::Create("SettingManager");
        settings = host->AddComponent<SettingManager>();
        music = host->AddComponent<platform::AudioSource>();
        music->SetPlayOnAwake(false);
        // The base that music scales multiply: a track asked for at 0.5 settles at 0.8 x 0.5 =
        // 0.4.
        music->SetVolume(0.8f);
        music->SetLoop(true);
        music->SetClip(platform::AudioTable::Add("test_bgm", 120.f));
        music->Play();
        settings->musicAudioSource = music;
    }
    void TearDown() override {
        // One case stops game time; the scale is static, so it is put back here even when that
        // case ends early on a failure.
        platform::Time::SetTimeScale(1.f);
        AudioDefaultSO::ReloadCachedInstance();
        GameData::Install(nullptr);
    }
    static void SetSound(bool on) { GameData::Instance()->isEnableSound = on; }
    static void SetMusic(bool on) { GameData::Instance()->isEnableMusic = on; }
    // The effects played (one-shots), as "clip xScale".
    static std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        for (const auto& r : AudioLog::Entries())
            if (r.kind == AudioEventKind::PlayOneShot) {
                std::ostringstream line;
                // Plain stream output prints 1.f as 1 and 1.2f as 1.2, which the expected strings
                // rely on. An inaudible one-shot gets an extra mark and so fails a comparison with
                // the plain text.
                line << r.clip << " x" << r.volumeScale << (r.audible ? "" : " (silent)");
                out.push_back(line.str());
            }
        return out;
    }
    std::string MusicClip() const { return music->clip() ? music->clip()->name() : ""; }

    platform::Engine engine;
    SettingManager* settings = nullptr;
    platform::AudioSource* music = nullptr;
    int completed = 0;
};

TEST_F(SettingManagerTest, EffectsPlayAtTheirNamesScaleAndNothingWithSoundOff) {
    // Two names from the mix table, one louder and one quieter than normal, and one that is not
    // listed there and so plays at 1.
    settings->PlaySound(EnumAudio::get_booster);
    settings->PlaySound(EnumAudio::home_bgm);
    settings->PlaySound(EnumAudio::gameplay_bgm);
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"get_booster x1.2", "home_bgm x0.3", "gameplay_bgm x1"}));

    SetSound(false);
    settings->PlaySound(EnumAudio::box_in);
    SoundHandle loop = settings->PlaySoundLoop(EnumAudio::ruvi_counting);
    EXPECT_EQ(OneShots().size(), 3u);
    EXPECT_TRUE(loop.IsEmpty());
    // The empty handle does nothing and answers "not playing".
    loop.SetVolume(0.5f);
    loop.Pause();
    loop.Resume();
    loop.Stop();
    EXPECT_FALSE(loop.IsPlaying());
    EXPECT_FLOAT_EQ(loop.Volume(), 0.f);
    EXPECT_TRUE(settings->LoopingSounds().empty());
}

TEST_F(SettingManagerTest, DelayedEffectReadsTheSwitchWhenItPlaysOnGameTime) {
    // Sampled on both sides of the half-second delay, at 0.45 and 0.55 seconds, to leave room for
    // whole frames.
    settings->PlaySound(EnumAudio::chain_offer_unlock, 0.5f);
    engine.RunSeconds(0.45);
    EXPECT_TRUE(OneShots().empty());
    engine.RunSeconds(0.1);
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"chain_offer_unlock x1"}));

    // Switched off during the wait: nothing, although it was on when asked for.
    settings->PlaySound(EnumAudio::box_in, 0.5f);
    engine.RunSeconds(0.2);
    SetSound(false);
    // 0.7 seconds in total, past the delay. The dropped effect is not saved up either: the count
    // is still 1 after sound is switched on again below.
    engine.RunSeconds(0.5);
    EXPECT_EQ(OneShots().size(), 1u);

    // The game's time standing still holds the wait.
    SetSound(true);
    platform::Time::SetTimeScale(0.f);
    settings->PlaySound(EnumAudio::box_in, 0.5f);
    // Two seconds of frames at scale 0 add nothing to the wait. The 0.6 seconds at scale 1 then
    // complete it, and box_in plays at its own scale, which also happens to be 0.6.
    engine.RunSeconds(2.0);
    EXPECT_EQ(OneShots().size(), 1u);
    platform::Time::SetTimeScale(1.f);
    engine.RunSeconds(0.6);
    EXPECT_EQ(OneShots().back(), "box_in x0.6");
}

TEST_F(SettingManagerTest, EffectAfterStopSoundIsHeardAgain) {
    settings->PlaySound(EnumAudio::button);
    settings->StopSound();
    // StopSound sets the effects source to volume 0, so the next PlaySound must raise it again or
    // the effect would go unheard. Had the second StopSound remembered 0 as the volume to return
    // to, the check for 1 below would fail.
    EXPECT_FLOAT_EQ(settings->soundAudioSource->volume(), 0.f);
    settings->StopSound();  // twice keeps the volume it had before the first
    settings->PlaySound(EnumAudio::button);
    EXPECT_FLOAT_EQ(settings->soundAudioSource->volume(), 1.f);
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"button x1", "button x1"}));
}

TEST_F(SettingManagerTest, LoopsGetASourceEachAndStoppingOneRemovesExactlyIt) {
    // The same name twice on purpose: handles are told apart by the loop they started, not by the
    // sound it plays.
    SoundHandle first = settings->PlaySoundLoop(EnumAudio::knitting, 0.5f);
    SoundHandle second = settings->PlaySoundLoop(EnumAudio::knitting);
    ASSERT_TRUE(first.IsPlaying());
    ASSERT_TRUE(second.IsPlaying());
    EXPECT_NE(first.GetAudioSource(), second.GetAudioSource());
    EXPECT_FLOAT_EQ(first.Volume(), 0.3f);  // knitting's 0.6 × 0.5
    EXPECT_FALSE(first == second);
    // A copy refers to the same loop as the original: it compares and hashes equal, and stopping
    // through it ends the sound for both.
    SoundHandle copy = first;
    EXPECT_TRUE(copy == first);
    EXPECT_EQ(std::hash<SoundHandle>{}(copy), std::hash<SoundHandle>{}(first));

    first.Pause();
    EXPECT_FALSE(first.IsPlaying());
    first.Resume();
    EXPECT_TRUE(first.IsPlaying());

    copy.Stop();
    EXPECT_FALSE(first.IsPlaying());
    ASSERT_EQ(settings->LoopingSounds().size(), 1u);
    EXPECT_TRUE(settings->LoopingSounds().front() == second);
    first.Stop();  // stopping again is harmless
    EXPECT_EQ(settings->LoopingSounds().size(), 1u);

    SoundHandle third = settings->PlaySoundLoop(EnumAudio::box_out);
    // Unlike a handle's Stop, this ends the loops still running, here second and third, and
    // handles already given out report it.
    settings->StopSound();
    EXPECT_TRUE(settings->LoopingSounds().empty());
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_FALSE(third.IsPlaying());
}

TEST_F(SettingManagerTest, PlayMusicFadesTheOldTrackOutThenRaisesTheNewOneOverASecond) {
    settings->PlayMusic(EnumAudio::gameplay_bgm, 0.5f, 0.25f);
    // Halfway through the 0.25-second fade-out, 0.8 has fallen to about 0.4 and the old clip is
    // still in place; the new clip goes in only near silence.
    engine.RunSeconds(0.125);
    EXPECT_NEAR(music->volume(), 0.4f, 0.05f);
    EXPECT_EQ(MusicClip(), "test_bgm");
    engine.RunSeconds(0.15);
    EXPECT_EQ(MusicClip(), "gameplay_bgm");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->volume(), 0.05f);
    // About 0.52 of the one-second rise has passed by now, so the volume is near 0.4 x 0.52 =
    // 0.21.
    engine.RunSeconds(0.5);
    EXPECT_NEAR(music->volume(), 0.2f, 0.03f);
    engine.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);  // base 0.8 × 0.5
    EXPECT_FALSE(settings->IsFading());

    // The same track again still fades out and restarts from its beginning.
    engine.RunSeconds(3.0);
    settings->PlayMusic(EnumAudio::gameplay_bgm, 0.5f, 0.25f);
    engine.RunSeconds(0.3);
    EXPECT_LT(music->time(), 0.1f);
}

TEST_F(SettingManagerTest, PlayMusicDuringAStopCancelsTheStopAndItsCallback) {
    settings->StopMusic(1.f, [this] { ++completed; });
    engine.RunSeconds(0.5);
    const float mid = music->volume();
    EXPECT_NEAR(mid, 0.4f, 0.03f);
    // The stop is halfway, so the new fade must begin at about 0.4 and be near 0.2 at its own
    // midpoint. A fade begun from the base of 0.8 would still be near 0.4 there and miss the
    // tolerance.
    settings->PlayMusic(EnumAudio::home_bgm, 0.3f, 0.25f);
    engine.RunSeconds(0.125);
    EXPECT_NEAR(music->volume(), mid / 2, 0.04f);  // falls from where the stop had it
    engine.RunSeconds(0.15 + 1.0);
    EXPECT_EQ(MusicClip(), "home_bgm");
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.8f * 0.3f);
    // Well past the moment the cancelled stop would have finished, to show that neither its
    // callback nor its halt arrives late.
    engine.RunSeconds(2.0);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(SettingManagerTest, StopMusicFadesOutThenStopsAndCompletes) {
    settings->StopMusic(1.f, [this] { ++completed; });
    engine.RunSeconds(0.5);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->volume(), 0.4f, 0.03f);
    EXPECT_EQ(completed, 0);
    // 1.1 seconds in total, past the one-second fade. The few frames after it would expose a
    // callback that fires again once the stop is complete.
    engine.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(music->volume(), 0.f);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(completed, 1);
    engine.RunFrames(5);
    EXPECT_EQ(completed, 1);
}

TEST_F(SettingManagerTest, StopMusicWithoutFadeOrSourceCompletesAtOnce) {
    // A zero duration is handled inside the call: the music has stopped and the callback has run
    // by the time StopMusic returns, with no frame in between.
    settings->StopMusic(0.f, [this] { ++completed; });
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(completed, 1);

    // With no source there is nothing to fade, so even a one-second stop completes at once and
    // whoever waits for the callback can go on. The calls after it only have to return.
    settings->musicAudioSource = nullptr;
    settings->StopMusic(1.f, [this] { ++completed; });
    EXPECT_EQ(completed, 2);
    settings->StopMusic(1.f, nullptr);  // no callback is fine
    settings->PlayMusic(EnumAudio::home_bgm);
    settings->LowerMusicVolume();
    settings->ResetMusicVolume();
}

TEST_F(SettingManagerTest, ImmediateStopCancelsAPendingTrackChange) {
    settings->PlayCurrentMusic();  // fades out, then would restart the track
    // Still inside the fade-out, so the restart is pending. The immediate stop must drop it, or
    // the track would come back during the next two seconds.
    engine.RunSeconds(0.2);
    settings->StopMusic(0.f, nullptr);
    engine.RunSeconds(2.0);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(settings->IsFading());
}

TEST_F(SettingManagerTest, WithMusicOffOnlyTheClipIsSetAndSwitchingOnPlaysIt) {
    settings->StopMusic(0.f);
    SetMusic(false);
    // The chosen track is kept as the source's clip although nothing plays, and PlayCurrentMusic
    // later starts from that clip.
    settings->PlayMusic(EnumAudio::home_bgm, 0.3f, 0.25f);
    engine.RunSeconds(2.0);
    EXPECT_EQ(MusicClip(), "home_bgm");
    EXPECT_FALSE(music->isPlaying());

    SetMusic(true);
    settings->PlayCurrentMusic();
    // Half a second of fade-out, one second of rise and a margin. The volume ends at 0.8 x 0.5 =
    // 0.4 and not at 0.8 x 0.3 = 0.24, so the scale of the earlier PlayMusic is not carried over.
    engine.RunSeconds(0.5 + 1.0 + 0.1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(MusicClip(), "home_bgm");
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
}

TEST_F(SettingManagerTest, DuckingHalvesOnceAndRestoresTheVolumeBefore) {
    music->SetVolume(0.4f);
    settings->LowerMusicVolume();
    EXPECT_FLOAT_EQ(music->volume(), 0.2f);
    // A second request must neither halve again to 0.1 nor replace the remembered 0.4 with 0.2, or
    // the reset would bring back the wrong level.
    settings->LowerMusicVolume();
    EXPECT_FLOAT_EQ(music->volume(), 0.2f);
    settings->ResetMusicVolume();
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
    settings->ResetMusicVolume();  // not lowered: left alone
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
}

TEST_F(SettingManagerTest, TheTableIsReadAgainAfterTheFirstFetchOnly) {
    platform::ScopedLogCapture log;
    settings->PlaySound(EnumAudio::button);
    EXPECT_EQ(log->CountContaining("[AudioDefaultSO] Resource Load at Path AudioDefaultSOVer3"), 1);
    // The load count goes 1, 2, 2: after the first fetch the next effect comes from a newly loaded
    // table, and a later fetch leaves the kept one alone.
    FirebaseManager::OnRemoteConfigFetched.Invoke(false);  // the flag is not looked at
    settings->PlaySound(EnumAudio::button);
    EXPECT_EQ(log->CountContaining("Resource Load at Path"), 2);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    settings->PlaySound(EnumAudio::button);
    EXPECT_EQ(log->CountContaining("Resource Load at Path"), 2);
    EXPECT_EQ(OneShots().size(), 3u);
}

TEST(SettingManagerMissingTableTest, AMissingTableIsReportedPlaysNothingAndIsTriedAgain) {
    test::TempDir dir;
    std::ofstream(dir.path() / "placeholder.txt") << "no audio table here";
    platform::EngineOptions options;
    options.resourceDir = dir.path();
    platform::Engine engine(options);
    AudioLog::Clear();
    platform::ScopedLogCapture log;
    // This case installs no player record, yet its requests still get as far as the table.
    auto* settings = platform::GameObject::Create("SettingManager")->AddComponent<SettingManager>();
    settings->PlaySound(EnumAudio::button);
    EXPECT_TRUE(settings->PlaySoundLoop(EnumAudio::button).IsEmpty());
    settings->PlaySound(EnumAudio::button, 0.1f);
    engine.RunSeconds(0.5);
    EXPECT_TRUE(log->Contains(platform::LogType::Error,
                              "[AudioDefaultSO] Không tìm thấy asset ở Resources/AudioDefaultSOVer3"));
    // Three requests, three attempts: the effect, the loop, and the delayed effect once its 0.1
    // seconds are over. A failed load is not remembered, so each request tries again.
    EXPECT_EQ(log->CountContaining("Resource Load at Path AudioDefaultSOVer3"), 3);
    EXPECT_EQ(AudioLog::Count(AudioEventKind::PlayOneShot), 0);
    AudioDefaultSO::ReloadCachedInstance();
}

TEST(SettingManagerLifeTest, TheServiceLeavesNoListenerBehind) {
    // Compared with a starting count and not with zero, because other code in the binary may be
    // listening too. Leaving the inner scope destroys the engine and the component with it; a
    // listener left behind would later be called for an object that is gone.
    const size_t before = FirebaseManager::OnRemoteConfigFetched.Count();
    {
        platform::Engine engine;
        platform::GameObject::Create("SettingManager")->AddComponent<SettingManager>();
        EXPECT_EQ(FirebaseManager::OnRemoteConfigFetched.Count(), before + 1);
    }
    EXPECT_EQ(FirebaseManager::OnRemoteConfigFetched.Count(), before);
}

}  // namespace
