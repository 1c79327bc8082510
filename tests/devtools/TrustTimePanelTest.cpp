// The trusted-time page: typed dates read as UTC or local time, the mode switch that keeps the
// moment, applying a moment (and refusing while time is not trusted), the reset after bad input,
// and the time texts on the physics step.
#include "devtools/TrustTimePanel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/time/TrustTimeDebugSettingsStore.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/net/Network.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"

namespace {

using platform::DateTime;
using platform::LogType;
using platform::TimeSpan;
using Mode = TrustTimeDebugInputMode;

constexpr int64_t kNow = 1'772'384'400;  // 2026-03-01 17:00:00 UTC = 2026-03-02 00:00:00 at UTC+7

// Runs the page against a device clock pinned to kNow with the network switched off. Time becomes
// trusted here when a test calls Trust(), so a test picks the order of saving settings, gaining
// trust and building the page.
class TrustTimePanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(kNow));
        FreshDevice();
    }
    // A new engine over an empty device store, and no page yet.
    void FreshDevice() {
        // The pointer is cleared along with the engine its page lived in. Page() builds only when
        // it is null, so a stale value would hand back a dead panel.
        panel = nullptr;
        // The old engine is destroyed before its data directory is replaced. Without this line the
        // assignment below would construct the new engine while the old one still existed.
        engine.reset();
        dir = std::make_unique<test::TempDir>();
        platform::EngineOptions options;
        options.dataDir = dir->path();
        engine = std::make_unique<platform::Engine>(options);
    }
    void TearDown() override {
        engine.reset();
        platform::DeviceClock::Reset();
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    static void Save(const TrustTimeDebugSettingsData& settings) { TrustTimeDebugSettingsStore::Save(&settings); }
    static TrustTimeProvider& Provider() { return *TrustTimeProvider::Instance(); }
    // Reports a successful time check at the same instant as the device clock, so the trusted
    // clock starts level with it and a later difference comes from the shift under test.
    static void Trust() { Provider().HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(kNow)); }
    // Builds the page on first use and returns the same panel afterwards. Settings the page should
    // read as it wakes must therefore be saved before the first call, including calls made through
    // Type(), Date() or Time().
    TrustTimePanel& Page() {
        if (!panel) {
            platform::GameObject* root = platform::GameObject::Create("TrustTimePanel");
            TrustTimePanel::BuildPage(*root);
            panel = root->GetComponent<TrustTimePanel>();
        }
        return *panel;
    }
    void Type(const std::string& date, const std::string& time) {
        Page().daysInputField->SetText(date);
        Page().hoursInputField->SetText(time);
    }
    std::string Date() { return Page().daysInputField->text(); }
    std::string Time() { return Page().hoursInputField->text(); }

    // Declared first, so it is destroyed last: local time stays at UTC+7 from before SetUp until
    // after the engine and its directory are gone.
    platform::ScopedLocalTimeZone zone{TimeSpan::FromHours(7)};
    std::unique_ptr<test::TempDir> dir;
    std::unique_ptr<platform::Engine> engine;
    TrustTimePanel* panel = nullptr;
};

TEST_F(TrustTimePanelTest, ModeSwitchRewritesTheSameMomentAndBadInputFlipsOnlyTheMode) {
    Type("01/03/2026", "");  // an empty time is midnight
    // With nothing saved the page opens in UTC mode. Midnight UTC is 07:00 at UTC+7 on the same
    // day, so the time changes and the date stays; the second press turns it back.
    Page().inputModeBtn->Press();
    EXPECT_EQ(Date(), "01/03/2026");
    EXPECT_EQ(Time(), "07:00:00");
    EXPECT_EQ(Page().txtInputMode->text(), "Mode: Local");
    EXPECT_EQ(TrustTimeDebugSettingsStore::Load().inputMode, Mode::Local);
    Page().inputModeBtn->Press();
    EXPECT_EQ(Time(), "00:00:00");
    EXPECT_EQ(Page().txtInputMode->text(), "Mode: UTC");
    EXPECT_EQ(TrustTimeDebugSettingsStore::Load().inputMode, Mode::Utc);

    // A day that does not exist, a day and month without leading zeros, and a word. The time typed
    // beside each is valid, so the date alone makes the input unreadable.
    for (const char* date : {"31/02/2026", "1/3/2026", "tomorrow"}) {
        SCOPED_TRACE(date);
        Type(date, "12:00:00");
        // The mode carries over from one pass to the next (UTC, Local, UTC), so each press is
        // compared with the mode just before it, not with a fixed one.
        const Mode before = Page().InputMode();
        Page().inputModeBtn->Press();
        EXPECT_NE(Page().InputMode(), before);
        EXPECT_EQ(Date(), date);
        EXPECT_EQ(Time(), "12:00:00");
    }
}

TEST_F(TrustTimePanelTest, ComingAliveAppliesTheSavedShiftAndShowsTheSavedMomentInTheSavedMode) {
    TrustTimeDebugSettingsData saved;
    // The saved texts are in UTC even though the saved mode is Local. 20:30 plus seven hours is
    // 03:30 on the next day, hence 02/03/2026 below.
    saved.dateCheat = "01/03/2026";
    saved.hoursCheat = "20:30:00";
    saved.currentTimeOffset = 3600;
    saved.inputMode = Mode::Local;
    Save(saved);
    Trust();
    Page();
    EXPECT_EQ(Provider().OffsetTrustedTime(), 3600);
    EXPECT_EQ(Page().txtInputMode->text(), "Mode: Local");
    EXPECT_EQ(Date(), "02/03/2026");
    EXPECT_EQ(Time(), "03:30:00");
}

TEST_F(TrustTimePanelTest, ApplyMovesTheTrustedClockAndKeepsTheShift) {
    // Both ways of storing a moved clock must give the same trusted time; they differ in whether
    // the absolute target is saved as well.
    for (const bool customTime : {false, true}) {
        SCOPED_TRACE(customTime ? "custom target" : "offset");
        TrustTimeDebugSettingsData saved;
        saved.useCustomTime = customTime;
        Save(saved);
        Trust();
        Page();
        // The mode is settled before typing because a switch rewrites readable input: 07:00 typed
        // in UTC mode would turn into 14:00 on the way to Local.
        if (Page().InputMode() != Mode::Local) Page().inputModeBtn->Press();
        Type("02/03/2026", "07:00:00");  // local; midnight UTC, seven hours after now
        Page().applyBtn->Press();

        const int64_t target = kNow + 7 * 3600;
        EXPECT_EQ(Provider().Now().ToUnixTimeSeconds(), target);
        const TrustTimeDebugSettingsData stored = TrustTimeDebugSettingsStore::Load();
        EXPECT_EQ(stored.currentTimeOffset, 7 * 3600);
        EXPECT_EQ(stored.dateCheat, "02/03/2026");
        // What is stored is the UTC form of the moment, not the typed text: 07:00 local becomes
        // 00:00:00.
        EXPECT_EQ(stored.hoursCheat, "00:00:00");
        EXPECT_EQ(stored.inputMode, Mode::Local);
        EXPECT_EQ(stored.useCustomTime, customTime);
        EXPECT_EQ(stored.targetUtcUnixSeconds, customTime ? target : 0);

        // The second pass needs an empty store and a provider that has not been given a time, and
        // it must build its own page.
        FreshDevice();
    }
}

TEST_F(TrustTimePanelTest, ApplyWhileNotTrustedIsRefusedAndKeepsTheSavedShift) {
    TrustTimeDebugSettingsData saved;
    saved.currentTimeOffset = 3600;
    Save(saved);
    // Capture starts before Type() builds the page, so the single error counted covers both the
    // build and the refused apply.
    platform::ScopedLogCapture logs;
    Type("02/03/2026", "00:00:00");
    Page().applyBtn->Press();
    EXPECT_EQ(logs->Count(LogType::Error), 1);
    EXPECT_EQ(TrustTimeDebugSettingsStore::Load().currentTimeOffset, 3600);
    EXPECT_TRUE(TrustTimeDebugSettingsStore::Load().dateCheat.empty());
}

TEST_F(TrustTimePanelTest, UnreadableInputOnApplyClearsTheShiftAndKeepsTheText) {
    TrustTimeDebugSettingsData saved;
    saved.currentTimeOffset = 3600;
    saved.useCustomTime = true;
    saved.targetUtcUnixSeconds = kNow;
    Save(saved);
    Trust();
    Page();
    // Proves that the saved shift is in force first; otherwise the zero checked at the end could
    // mean it had never been applied.
    ASSERT_EQ(Provider().OffsetTrustedTime(), 3600);
    platform::ScopedLogCapture logs;
    Type("31/02/2026", "10:00:00");
    Page().applyBtn->Press();
    EXPECT_TRUE(logs->Contains(LogType::Error,
                               "Invalid Trust Time format (Utc). Expected date dd/MM/yyyy and time HH:mm:ss."));
    const TrustTimeDebugSettingsData stored = TrustTimeDebugSettingsStore::Load();
    EXPECT_EQ(stored.currentTimeOffset, 0);
    EXPECT_FALSE(stored.useCustomTime);
    EXPECT_EQ(stored.targetUtcUnixSeconds, 0);
    EXPECT_EQ(Provider().OffsetTrustedTime(), 0);
    EXPECT_EQ(Date(), "31/02/2026");
}

TEST_F(TrustTimePanelTest, TimeTextsAreWrittenOnThePhysicsStepAboutOnceASecond) {
    Page();
    // The text stays empty until the page first writes it, so the test runs the engine up to that
    // write before comparing.
    ASSERT_TRUE(engine->RunUntil([&] { return !Page().txtLocalTime->text().empty(); }, 5));
    EXPECT_EQ(Page().txtCurrentTime->text(), "<color=black>Trust Time:</color>  Unknown");
    EXPECT_EQ(Page().txtLocalTime->text(), "<color=black>Local Time:</color> 02/03/2026 00:00:00 +07:00");
    Trust();
    // Half a second after trust arrives the old text still stands. The further second takes the
    // total to 1.5, past the next write.
    engine->Tick(0.5);
    EXPECT_EQ(Page().txtCurrentTime->text(), "<color=black>Trust Time:</color>  Unknown");
    engine->RunSeconds(1.0);
    const std::string trusted = Page().txtCurrentTime->text();
    // Matches from the start of the text but leaves the last digit of the seconds open, since the
    // clock has moved on by an amount the test does not fix.
    EXPECT_EQ(trusted.find("<color=black>Trust Time:</color> 01/03/2026 17:00:0"), 0u) << trusted;
    EXPECT_NE(trusted.find(" UTC = 00:00:0"), std::string::npos) << trusted;
    EXPECT_TRUE(trusted.ends_with(" +07:00")) << trusted;
}

}  // namespace
