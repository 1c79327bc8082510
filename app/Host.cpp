#include "Host.h"
#include "HostAlbum.h"
#include "HostAnalytics.h"
#include "HostAccount.h"
#include "HostAds.h"
#include "HostBanners.h"
#include "HostBuy.h"
#include "HostHome.h"
#include "HostDevTool.h"
#include "HostGiftCodes.h"
#include "HostLeaderboard.h"
#include "HostFeedback.h"
#include "HostOffers.h"
#include "HostCardTreasures.h"
#include "HostAnniversary.h"
#include "HostAnniversarySession.h"
#include "HostHalloween.h"
#include "HostHalloweenOffer.h"
#include "HostMasterPass.h"
#include "HostThanksGiving.h"
#include "HostUmbrella.h"
#include "HostTokenCollection.h"
#include "HostTokenBar.h"
#include "HostPickYourPoison.h"
#include "HostPreLevel.h"
#include "HostCardPacks.h"
#include "HostCards.h"
#include "HostChestDrop.h"
#include "HostStampCard.h"
#include "HostStreakAssist.h"
#include "HostDeleteSave.h"
#include "HostNewPhone.h"
#include "HostNightmare.h"
#include "HostSwampQuest.h"
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"
#include "HostLevelKits.h"
#include "HostPurchaseBonus.h"
#include "HostRedeem.h"
#include "HostRewards.h"
#include "HostShop.h"
#include "HostSupport.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "events/CycleSchedule.h"
#include "events/EventCycleConfigSO.h"
#include "events/EventCycleManager.h"
#include "events/EventIndexStorage.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveHomeStarter.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/DizivUdedaruveTimeProvider.h"
#include "events/nightmare/ui/NightmareWinPopup.h"
#include "ui_kit/kit/KitButton.h"
#include "events/rollback/EventCycleRollbackContext.h"
#include "events/rollback/EventCycleRollbackEvents.h"
#include "events/streaks/season_pass/MasterPassConfigManagement.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "ads/MediationManager.h"
#include "boot/GameEntry.h"
#include "boot/GameScenes.h"
#include "framework/events/CommonHook.h"
#include "framework/events/GameConst.h"
#include "framework/net/NetSettings.h"
#include "framework/time/DayChangeService.h"
#include "framework/time/TrustTimeProvider.h"
#include "gameplay/TempData.h"
#include "gameplay/level/AutoPlayer.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/play_area/BoxUnlockButton.h"
#include "gameplay/model/KeyTokenManager.h"
#include "gameplay/model/RuviRopeController.h"
#include "ui_kit/frames/FrameBase.h"
#include "home/screen/HomeFrame.h"
#include "home/settings/SettingInGamePopup.h"
#include "home/widgets/ButtonPlayHome.h"
#include "level_flow/boosters/MoreBoosterPopup.h"
#include "level_flow/boosters/UnlockBoosterPopup.h"
#include "level_flow/lives/HeartBar.h"
#include "level_flow/lives/HeartSystemManager.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "shop/ContinueBannerArea.h"
#include "shop/ContinueBanners.h"
#include "shop/IAPItemView.h"
#include "shop/IAPManager.h"
#include "shop/offers/out_of_coins/OOCSOOCService.h"
#include "shop/offers/out_of_coins/OutOfCoinPopup.h"
#include "shop/offers/out_of_coins/SuperOutOfCoinPopup.h"
#include "shop/offers/rotation/RotationIAPPopUp.h"
#include "shop/offers/starter_pack/StarterPackIapPopup.h"
#include "level_flow/boosters/MoreBasketPopup.h"
#include "level_flow/outcome/ContinuePopup.h"
#include "level_flow/outcome/LoseHeartPopup.h"
#include "level_flow/outcome/LosePopup.h"
#include "level_flow/outcome/NoConnectionPopup.h"
#include "level_flow/outcome/WinPopup.h"
#include "level_flow/tutorials/TutorialBase.h"
#include "level_flow/tutorials/boosters/BoosterTutorialBase.h"
#include "platform/notifications/EmbeddedNotificationScheduler.h"
#include "platform/render/Camera.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/input/TouchGestures.h"
#include "platform/input/TouchScript.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/services/docstore/EmbeddedCloud.h"
#include "platform/store/DataDirLock.h"
#include "platform/store/DeviceStore.h"
#include "platform/text/Culture.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/engine/TypeName.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Text.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/Png.h"
#include "platform/window/Window.h"
#include "player_data/record/GameData.h"
#include "ui_kit/widgets/SplashItem.h"
#include "ui_kit/widgets/CountDownTextUI.h"
#include "remote_config/CV_RemoteConfig.h"
#include "remote_config/Configs.h"
#include "shop/offers/level_kits/HardLevelKitSO.h"
#include "remote_config/FirebaseManager.h"

namespace tanglory {
namespace {

// How long the nightmare win popup may take to settle its rank before Claim is taken anyway.
constexpr double kNightmareWinSettleSeconds = 15.0;

std::atomic<bool> g_stop{false};

void OnSignal(int) {
    g_stop = true;
}

// The engine log as the host shows it: on stderr from the chosen level up (or not at all), and
// each step of the home auto-popup flow as a line of its own on stdout.
class HostLogSink : public platform::ILogSink {
  public:
    HostLogSink(platform::LogType minimum, bool show, bool showEventCycles = false)
        : stderr_(minimum), show_(show), showEventCycles_(showEventCycles) {}
    void Write(platform::LogType type, std::string_view message) override {
        if (show_) stderr_.Write(type, message);
        // With --join: the cycle manager's lines (INIT, FIRST-INIT, CUTOVER, ...) on stdout.
        static constexpr std::string_view cycles = "[EventCycleManager] ";
        if (showEventCycles_ && message.rfind(cycles, 0) == 0) {
            Print("event: " + std::string(message.substr(cycles.size())));
            return;
        }
        if (message == kInterstitialRefusedLog) {
            if (auto line = NoAdsInterstitialLine()) Print(*line);
            return;
        }
        if (auto line = RecurringStartLine(message)) {
            Print(*line);
            return;
        }
        if (IsCardTreasuresDeferredExpiryLog(message)) {
            Print("card treasures: deferred expiry stored");
            return;
        }
        // A level kit's start: "kit: hard, 300 s".
        if (message.rfind(HardLevelKitSO::StartLogPrefix, 0) == 0) {
            Print("kit: " + std::string(message.substr(std::string_view(HardLevelKitSO::StartLogPrefix).size())));
            return;
        }
        static constexpr std::string_view marker = "[HOMEFLOW] Run step: ";
        const size_t at = message.find(marker);
        if (at == std::string_view::npos) return;
        std::string_view step = message.substr(at + marker.size());
        // The flow colours its lines; the step is the text before the colour's end.
        if (size_t end = step.find("</color>"); end != std::string_view::npos) step = step.substr(0, end);
        Print("home flow: " + std::string(step) + AnniversaryFlowStepSuffix(step));
    }

  private:
    platform::StderrLogSink stderr_;
    bool show_;
    bool showEventCycles_;
};

// --join: joins the events once the cycle manager exists (the boot makes it before the first
// home entry), and prints the rollback's Started and Completed while the run lasts.
class JoinWatch {
  public:
    JoinWatch(std::vector<std::string> ids, bool rollbackLines) : ids_(std::move(ids)), rollbackLines_(rollbackLines) {
        if (!rollbackLines_) return;
        EventCycleRollbackEvents::SubscribeRollbackStarted("JoinWatch.OnStarted", started_);
        EventCycleRollbackEvents::SubscribeRollbackCompleted("JoinWatch.OnCompleted", completed_);
    }
    ~JoinWatch() {
        if (!rollbackLines_) return;
        EventCycleRollbackEvents::UnsubscribeRollbackStarted(started_);
        EventCycleRollbackEvents::UnsubscribeRollbackCompleted(completed_);
    }
    JoinWatch(const JoinWatch&) = delete;
    JoinWatch& operator=(const JoinWatch&) = delete;

    void Poll() {
        if (ids_.empty()) return;
        EventCycleManager* cycles = EventCycleManager::Instance();
        if (!cycles) return;
        for (const std::string& id : ids_) {
            if (cycles->EnsureJoined(id))
                Print("joined: " + id);
            else
                Print("tanglory: --join: " + id + " is no configured event");
        }
        ids_.clear();
    }

  private:
    static std::string Window(const EventCycleRollbackCycleIdentity& identity) {
        if (!identity.IsValid()) return "none";
        const auto text = [](int64_t ticks) {
            return platform::DateTime(ticks, platform::DateTimeKind::Utc).ToString("yyyy-MM-dd HH:mm:ss");
        };
        return text(identity.startUtcTicks) + ".." + text(identity.endUtcTicks) + " UTC";
    }
    static void Report(const char* phase, const EventCycleRollbackContext& context) {
        Print(std::string("rollback ") + phase + ": " + context.eventId + " from " + Window(context.sourceIdentity) +
              " to " + Window(context.targetIdentity) + " trustedNow=" + context.trustedNow.ToString("o") +
              (context.isRecoveryReplay ? " (recovery replay)" : ""));
    }

    std::vector<std::string> ids_;
    bool rollbackLines_;
    EventCycleRollbackEvents::Listener started_{[](const EventCycleRollbackContext& c) { Report("started", c); }};
    EventCycleRollbackEvents::Listener completed_{[](const EventCycleRollbackContext& c) { Report("completed", c); }};
};


// Prints the boot's phases as they are reached.
class BootWatch {
  public:
    void Poll() {
        GameEntry* entry = BootEntry();
        if (!entry || !entry->IsStarted()) return;
        if (!started_) {
            started_ = true;
            Print(entry->isFirstOpen ? "[boot] new player" : "[boot] returning player");
        }
        if (!routineDone_ && entry->IsStartRoutineDone()) {
            routineDone_ = true;
            Print("[boot] services started");
        }
        if (!finished_ && entry->IsBootFinished()) {
            finished_ = true;
            Print("[boot] loading finished");
        }
    }

  private:
    bool started_ = false;
    bool routineDone_ = false;
    bool finished_ = false;
};

int32_t StoredLevel() {
    GameData* data = GameData::Instance();
    return data ? data->Level() : 0;
}

int32_t StoredCoin() {
    GameData* data = GameData::Instance();
    return data ? data->Coin() : 0;
}

// The popups and screens that show, as the popup framework announces them: the host asks every
// frame, and a search of the scenes each time would cost more than the game's own frame.
class ShownFrames {
  public:
    ShownFrames() {
        FrameBase::OnFrameShown.Add(shown_);
        FrameBase::OnFrameHidden.Add(hidden_);
    }
    ~ShownFrames() {
        FrameBase::OnFrameShown.Remove(shown_);
        FrameBase::OnFrameHidden.Remove(hidden_);
    }
    ShownFrames(const ShownFrames&) = delete;
    ShownFrames& operator=(const ShownFrames&) = delete;

    // The first announced frame of type T that is still active in the hierarchy.
    template <class T>
    T* Find() const {
        for (const auto& frame : frames_) {
            FrameBase* live = frame.Get();
            if (!live || !live->gameObject().activeInHierarchy()) continue;
            if (platform::detail::IsA<T>(*live)) return platform::detail::AsKnown<T>(live);
        }
        return nullptr;
    }

    // The name of the last shown popup still on screen (not the home screen), without the copy
    // suffix; empty when none shows.
    std::string TopName() const {
        for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) {
            FrameBase* live = it->Get();
            if (!live || !live->gameObject().activeInHierarchy() || platform::detail::IsA<HomeFrame>(*live)) continue;
            std::string name = live->gameObject().name();
            static constexpr std::string_view copySuffix = "(Clone)";
            if (name.ends_with(copySuffix)) name.resize(name.size() - copySuffix.size());
            return name;
        }
        return {};
    }

  private:
    void Forget(FrameBase* frame) {
        std::erase_if(frames_, [frame](const platform::Ref<FrameBase>& ref) { return !ref || ref.Get() == frame; });
    }
    std::vector<platform::Ref<FrameBase>> frames_;
    platform::Delegate<FrameBase*> shown_{[this](FrameBase* frame) {
        Forget(frame);
        frames_.emplace_back(frame);
    }};
    platform::Delegate<FrameBase*> hidden_{[this](FrameBase* frame) { Forget(frame); }};
};

ShownFrames& Frames() {
    static ShownFrames frames;
    return frames;
}

// The object's T while it is active in the hierarchy (a popup or screen that shows), else none.
template <class T>
T* Shown() {
    if constexpr (std::is_base_of_v<FrameBase, T>) {
        return Frames().Find<T>();
    } else {
        return ActiveObject<T>();
    }
}

// Prints the run-long moments of the game that a player notices: trusted time arriving, the local
// day changing, and the no-connection prompt opening.
class GameWatch {
  public:
    explicit GameWatch(const std::optional<double>& sceneReachedAt) : sceneReachedAt_(sceneReachedAt) {}

    void Poll() {
        // Remote values (--remote) arrive through the game's own fetch, which the analytics
        // backend starts once it is ready.
        // Looked for, never made: the watch must not start a service the game has not started.
        if (!trusted_ && TrustTimeProvider::Exists()) {
            TrustTimeProvider* provider = TrustTimeProvider::Instance();
            if (provider && provider->IsTrusted()) {
                trusted_ = true;
                Print("trusted time: " + provider->Now().ToString("o"));
            }
        }
        if (DayChangeService* days = DayChangeService::Instance(); days && days != dayService_.Get()) {
            dayService_ = days;
            days->OnDayChanged.Add(dayChanged_);
        }
        const bool popupShown = Shown<NoConnectionPopup>() != nullptr;
        if (popupShown && !popupShown_) {
            const double now = platform::Time::unscaledTimeAsDouble();
            Print(sceneReachedAt_ ? fmt::format("no connection: popup shown {:.1f} s after the first scene",
                                                now - *sceneReachedAt_)
                                  : std::string("no connection: popup shown"));
        }
        popupShown_ = popupShown;
    }

  private:
    const std::optional<double>& sceneReachedAt_;
    bool trusted_ = false;
    bool popupShown_ = false;
    platform::Ref<DayChangeService> dayService_;
    platform::Delegate<> dayChanged_{[] {
        if (DayChangeService* days = DayChangeService::Instance())
            Print("day changed: " + days->LastDate().ToString("yyyy-MM-dd"));
    }};
};

// The game's default table of remote values (key -> default text): what a fetch answers for the
// keys neither the values file nor --remote gives. Empty (logged) when the
// table cannot be read; the game's own load of it then reports the same.
std::map<std::string, std::string> DefaultRemoteValues(const std::filesystem::path& resources) {
    std::map<std::string, std::string> values;
    const auto path = resources / "RemoteConfig" / "RemoteConfigData.json";
    std::ifstream in(path, std::ios::binary);
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (!table.is_object() || !table.contains("data") || !table["data"].is_array()) {
        // The game falls back to its in-code table; the server's defaults follow it, or a first
        // fetch would store empty values over those defaults.
        platform::Debug::LogError("remote values: the default remote values in " + path.string() +
                                  " cannot be read; the in-code defaults stand");
        for (const RemoteConfigData& row : CV_RemoteConfig::BuiltInData()) values[row.VariableName] = row.DefaultValue;
        return values;
    }
    for (const auto& row : table["data"])
        if (row.is_object() && row.value("VariableName", nlohmann::json()).is_string() &&
            row.value("DefaultValue", nlohmann::json()).is_string())
            values[row["VariableName"].get<std::string>()] = row["DefaultValue"].get<std::string>();
    return values;
}

// The booster names of --boosters, by the tool the player sees, and the type each one is.
struct BoosterName {
    std::string_view name;
    BoosterType type;
};
constexpr std::array<BoosterName, 5> kBoosterNames{{{"hammer", BoosterType::AddSlot},
                                                   {"broom", BoosterType::Clean},
                                                   {"scissors", BoosterType::MagicBox},
                                                   {"knit_picker", BoosterType::KnitPicker},
                                                   {"paint_brush", BoosterType::PaintBrush}}};

// Adds the --boosters stock through the record's own booster grant once the boot has loaded the
// player record (the boot reports its services started after that), and prints the counts then
// owned.
class BoosterGrant {
  public:
    explicit BoosterGrant(std::vector<std::pair<BoosterType, int32_t>> stock) : stock_(std::move(stock)) {}

    void Poll() {
        if (stock_.empty()) return;
        GameEntry* entry = BootEntry();
        GameData* record = GameData::Instance();
        if (!entry || !entry->IsStartRoutineDone() || !record) return;
        std::string line;
        for (const auto& [type, count] : stock_) {
            // A grant past the largest count is refused by the record (and logged there); the
            // line shows what is owned either way.
            if (count > 0) record->AddCount(type, count, "host", "host_boosters");
            line += (line.empty() ? "" : ", ") + BoosterTypeName(type) + " " + std::to_string(record->GetCount(type));
        }
        stock_.clear();
        Print("boosters: " + line);
    }

  private:
    std::vector<std::pair<BoosterType, int32_t>> stock_;
};

// Sets the --coins balance in the player record once the boot has loaded it, as the booster stock
// is added, and prints it; for a new player it takes the place of the start coins. Written
// straight into the record and saved: a grant or spend through the record's coin operations would
// count as the player's earning or spending in the analytics and the spending segment.
class CoinGrant {
  public:
    explicit CoinGrant(std::optional<int32_t> coins) : pending_(coins.has_value()), coins_(coins.value_or(0)) {}

    void Poll() {
        if (!pending_) return;
        GameEntry* entry = BootEntry();
        GameData* record = GameData::Instance();
        if (!entry || !entry->IsStartRoutineDone() || !record) return;
        record->coin = coins_;
        // A new player's first win would replace the balance with the start coins: the balance
        // given stands in for them.
        record->isNewUser = false;
        GameData::Save(true);
        pending_ = false;
        Print("coins: " + std::to_string(record->Coin()));
    }

  private:
    // A flag and a plain value, both always set: the balance is read only while it is still to
    // be written.
    bool pending_ = false;
    int32_t coins_ = 0;
};

// Sets the --level level in the player record once the boot has loaded it and before the boot
// chooses its first scene (which goes by the level), and prints it.
class LevelGrant {
  public:
    explicit LevelGrant(std::optional<int32_t> level) : pending_(level.has_value()), level_(level.value_or(1)) {}

    void Poll() {
        if (!pending_) return;
        GameEntry* entry = BootEntry();
        GameData* record = GameData::Instance();
        if (!entry || !entry->IsStartRoutineDone() || !record) return;
        record->DevSetLevel(level_);
        record->isNewUser = false;
        GameData::Save(true);
        pending_ = false;
        Print("level: " + std::to_string(record->Level()));
    }

  private:
    // As CoinGrant's: a flag and a plain value, both always set.
    bool pending_ = false;
    int32_t level_ = 1;
};

// The tail of a line for a wait that ran past its bound.
std::string Within(double boundSeconds) {
    return " within " + std::to_string(int(boundSeconds)) + " s";
}

// "win streak: <before> → <after> (milestone <index> of <count>, <progression>)" for every win the
// win streak counts, with " (lost)" for a loss it counts; printed as the game applies them. The
// index is the milestone being worked towards (the count once the maximum is reached) and the
// progression the share of the way to it, to two decimals.
class WinStreakLines {
  public:
    WinStreakLines() { WinStreakManager::OnStreakApplied.Add(applied_); }
    ~WinStreakLines() { WinStreakManager::OnStreakApplied.Remove(applied_); }
    WinStreakLines(const WinStreakLines&) = delete;
    WinStreakLines& operator=(const WinStreakLines&) = delete;

  private:
    platform::Delegate<int32_t, int32_t, WinStreakState> applied_{
        [](int32_t before, int32_t after, WinStreakState state) {
            const WinStreakManager* manager = WinStreakManager::Exists() ? WinStreakManager::Instance() : nullptr;
            const std::string place =
                manager ? fmt::format(" (milestone {} of {}, {:.2f})", manager->GetCurrentMilestoneIndex(),
                                      manager->ActiveMilestoneCount(), manager->CurrentProgression())
                        : std::string();
            Print(fmt::format("win streak: {} → {}{}{}", before, after, place,
                              state == WinStreakState::Lose ? " (lost)" : ""));
        }};
};

// The play command: enters levels one after another and plays each with the automatic player.
// Polled once after every frame; Done() once the levels are played or something went wrong.
class PlaySession {
  public:
    PlaySession(int levels, bool printBalance, bool useBoosters, const SuccessPopupLines& successPopups,
                std::optional<StoreAnswer> storeAnswer, PurchaseLines& purchases, RewardedChoice rewarded,
                bool buyHomeOffers = true, bool buyAnyOffer = false)
        : rewardedAd_(rewarded),
          levels_(levels),
          printBalance_(printBalance),
          successPopups_(successPopups),
          storeAnswer_(storeAnswer),
          purchases_(purchases) {
        player_.useBoosters = useBoosters;
        watchesAds_ = rewarded == RewardedChoice::Always;
        visit_.SetStoreAnswer(buyHomeOffers ? storeAnswer : std::nullopt);
        visit_.SetBuyAnyOffer(buyAnyOffer);
        buysAnyOffer_ = buyAnyOffer;
        visit_.SetSmashesPumpkins(true);
        KeyTokenManager::OnKeyTokenArrived.Add(keyArrived_);
        RuviRopeController::OnRopeEnded.Add(ropeEnded_);
        TutorialBase::OnAnyStarted().Add(tutorialStarted_);
        BoosterTutorialBase::OnGranted.Add(tutorialGrant_);
        if (printBalance_) GameManager::OnLevelBalanceStatus.Add(balanceStatus_);
        CommonHook::RegisterOnWin(levelWon_);
    }
    ~PlaySession() {
        CommonHook::UnregisterOnWin(levelWon_);
        KeyTokenManager::OnKeyTokenArrived.Remove(keyArrived_);
        RuviRopeController::OnRopeEnded.Remove(ropeEnded_);
        TutorialBase::OnAnyStarted().Remove(tutorialStarted_);
        BoosterTutorialBase::OnGranted.Remove(tutorialGrant_);
        GameManager::OnLevelBalanceStatus.Remove(balanceStatus_);
    }
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;

    void Poll() {
        if (done_) return;
        // The phone came back from the background: its return settles first.
        if (trip_ && trip_->Poll() == BackgroundTrip::Step::Busy) return;
        // A level that cannot load is reported by the level manager; the game went back Home, but
        // the levels asked for cannot be played, so the run ends at once with the reason.
        if (!GameManager::lastLevelLoadFailure.empty()) {
            Fail("tanglory: a level cannot be loaded: " + GameManager::lastLevelLoadFailure);
            return;
        }
        const double now = platform::Time::timeAsDouble();
        // The active scene, for the states that wait for one: a level in play and a wait for a
        // heart look at none, and they are most of the frames.
        const bool waitsForScene = state_ == State::Entering || state_ == State::AfterRetry ||
                                   state_ == State::AfterWin || state_ == State::NightmareWin ||
                                   state_ == State::Leaving;
        const platform::Scene active = waitsForScene ? platform::SceneManager::GetActiveScene() : platform::Scene{};
        const std::string& scene = active.name;
        GameManager* manager = GameManager::Instance();
        // A Swamp Quest presentation over a level's end (the quest's level-exit step opens its main
        // screen there): watched, then tapped on, as long as a level's end may take. At "Home" the
        // visit answers it with the other popups.
        if (state_ != State::Entering) {
            if (SwampQuestMainScreen* swampMain = Shown<SwampQuestMainScreen>()) {
                if (swampMainSince_ < 0) {
                    swampMainSince_ = now;
                    swampTapAt_ = now + kSwampTapGapSeconds;
                }
                if (now - swampMainSince_ > kBetweenLevelsBoundSeconds) {
                    Fail("tanglory: the Swamp Quest main screen did not close" + Within(kBetweenLevelsBoundSeconds));
                    return;
                }
                if (now >= swampTapAt_ && SwampQuestMainAnswer::Answer(*swampMain))
                    swampTapAt_ = now + kSwampTapGapSeconds;
                return;
            }
            // The screen's time is its own: the level's end is bounded without it.
            if (swampMainSince_ >= 0) leavingSince_ += now - swampMainSince_;
            swampMainSince_ = -1;
        }
        switch (state_) {
            case State::Entering:
                // The erase of the saved game, once begun, holds the session until the restarted
                // game is up (the restart loads "Gameplay" in the middle of it).
                if (deleteSave_ && deleteSave_->Started() && !deleteSave_->Finished()) {
                    if (const auto step = deleteSave_->Poll(now); step == DeleteSaveFlow::Step::Failed) {
                        Fail(deleteSave_->Failure());
                    } else if (step == DeleteSaveFlow::Step::Done) {
                        enteringSince_ = now;
                        askedPlay_ = false;
                    }
                    break;
                }
                if (scene == GameEntry::GameplayScene && manager) {
                    StartLevel(now);
                } else if (scene == GameEntry::HomeScene && !askedPlay_ && BootFinished()) {
                    // The visit's lines and the daily claim come before the Play tap. The Nightmare
                    // event's end the game runs over a ready home (tried again there when the
                    // service failed it in the flow's step) holds the player's own taps: its board
                    // and rewards are answered as the flow's are, and the player goes on after.
                    const bool homeReady = ReadyPlayButton() != nullptr;
                    const bool endOverHome = homeReady && DizivUdedaruveHomeStarter::IsRunningEnd();
                    switch (visit_.Poll(now, homeReady && !endOverHome)) {
                        case HomeVisit::Step::Ready:
                            if (endOverHome) {
                                if (now - enteringSince_ > kBetweenLevelsBoundSeconds)
                                    Fail("tanglory: the Nightmare event's end at home did not end" +
                                         Within(kBetweenLevelsBoundSeconds));
                                break;
                            }
                            if (leaving_) {
                                // The player's last act, once the screen's entry work has ended:
                                // the launch ends as soon as the store has delivered.
                                if (leavingVisits_->Started() || ReadyPlayButton()) {
                                    const MenuVisits::Step step = leavingVisits_->Poll(now, successPopups_.Settled());
                                    if (step == MenuVisits::Step::Failed)
                                        Fail(leavingVisits_->Failure());
                                    else if (step == MenuVisits::Step::Done)
                                        done_ = true;
                                } else if (now - enteringSince_ > kBetweenLevelsBoundSeconds) {
                                    Fail(HomeNotReadyLine());
                                }
                                break;
                            }
                            if (finalVisit_) {
                                // Done once the screen's entry work (its flow) has ended.
                                if (ReadyPlayButton())
                                    Leave(now);
                                else if (now - enteringSince_ > kBetweenLevelsBoundSeconds)
                                    Fail(HomeNotReadyLine());
                                break;
                            }
                            // A player who came to erase the saved game does it first.
                            if (deleteSave_ && !deleteSave_->Started()) {
                                if (!(ReadyPlayButton() && deleteSave_->Start(now)) &&
                                    now - enteringSince_ > kBetweenLevelsBoundSeconds)
                                    Fail("tanglory: delete save: the home screen's settings button could not be tapped" +
                                         Within(kBetweenLevelsBoundSeconds));
                                break;
                            }
                            // The menus the player looks at first (simulate's visit plan), once
                            // the screen's entry work is done.
                            if (visits_ && !visits_->Finished() && (visits_->Started() || ReadyPlayButton())) {
                                const MenuVisits::Step step = visits_->Poll(now, successPopups_.Settled());
                                if (step == MenuVisits::Step::Failed)
                                    Fail(visits_->Failure());
                                else if (step == MenuVisits::Step::Done)
                                    // The visits have bounds of their own and may take longer than
                                    // the wait for Play may: what they leave behind (a purchase's
                                    // presentation, the flow it opens) is bounded from their end.
                                    enteringSince_ = now;
                                break;
                            }
                            // A rotation pack's popup the flow closed unbought: the player looks for
                            // the offer in the shop once (VisitPlan::rotationShop).
                            if (rotationShop_ && visit_.TakeRotationClosed()) {
                                rotationShop_ = false;
                                VisitPlan look;
                                look.shop = look.shopRotationCard = true;
                                visits_ = std::make_unique<MenuVisits>(look, std::nullopt);
                                break;
                            }
                            // A reward presentation is tapped away and its coins land before Play.
                            if (successPopups_.Settled() && trip_ && trip_->Due(BackgroundTrip::At::Home))
                                trip_->Leave(BackgroundTrip::At::Home);
                            else if (successPopups_.Settled())
                                PressPlay(now);
                            else if (now - enteringSince_ > kBetweenLevelsBoundSeconds)
                                Fail("tanglory: the purchase-success popup did not close and land its coins" +
                                     Within(kBetweenLevelsBoundSeconds));
                            break;
                        case HomeVisit::Step::Busy: break;
                        case HomeVisit::Step::Failed: Fail(visit_.Failure()); break;
                    }
                } else if (scene == GameEntry::HomeScene && askedPlay_ && TakeNightmareOfflineOk()) {
                    // Offline, the nightmare start asks first: the player goes on (bounded as the
                    // level's entry).
                    if (now - enteringSince_ > kBetweenLevelsBoundSeconds)
                        Fail("tanglory: the Nightmare offline popup did not lead to the level" +
                             Within(kBetweenLevelsBoundSeconds));
                } else if (scene == GameEntry::HomeScene && askedPlay_ && PassPreLevelPopup()) {
                    // The pre-level popup is up: tapped through (its own time counts toward the bound).
                    if (now - enteringSince_ > kBetweenLevelsBoundSeconds)
                        Fail("tanglory: the pre-level popup did not lead to the level" + Within(kBetweenLevelsBoundSeconds));
                } else if (now - enteringSince_ > kBetweenLevelsBoundSeconds) {
                    Fail("tanglory: the next level did not start" + Within(kBetweenLevelsBoundSeconds));
                }
                break;
            case State::BuyingHearts:
                BuyHearts(now);
                break;
            case State::HeartByAd:
                HeartByAd(now);
                break;
            case State::CoinOffer:
                CoinOffer(now);
                break;
            case State::Playing: {
                if (manager) levelId_ = manager->realCurrentLevel;
                // The level is loaded one frame after its scene: its pieces are known from then.
                if (manager && !introPrinted_ && manager->PiecesTotal() > 0) {
                    introPrinted_ = true;
                    Print(fmt::format("intro: {} pieces, {} keys", manager->PiecesTotal(), manager->TotalNumKey()));
                }
                // A nightmare level raises no player level: its win is the level's own report.
                if (nightmare_ ? wonSignal_ : StoredLevel() > levelNumber_) {
                    EndLevel(now, true);
                    break;
                }
                if (!manager) {
                    Fail(fmt::format("level {} (id {}): left the level unfinished after {} taps",
                                     levelNumber_, levelId_, player_.Taps()));
                    break;
                }
                if (manager->IsGameOver()) {
                    // A closed level that raised no player level was lost: the continue popup
                    // comes next, offering a revive.
                    player_.Lift();
                    boosterAsked_.reset();
                    state_ = State::Continue;
                    lostAt_ = continueSince_ = now;
                    declineTaps_ = 0;
                    break;
                }
                if (now - levelStart_ > kLevelBoundSeconds) {
                    Fail(fmt::format("level {} (id {}): not won within {} s ({} taps)", levelNumber_,
                                     levelId_, int(kLevelBoundSeconds), player_.Taps()));
                    break;
                }
                // A buy popup the player did not ask for: a tap meant for a piece landed on the plus
                // at the end of the waiting row, in front of it. The popup covers the pieces it
                // sits over, so it is answered as one the player asked for. A booster button's tap
                // still landing asks for its own popup once judged.
                if (!boosterAsked_ && !player_.PressingButton())
                    if (const MoreBoosterPopup* popup = Shown<MoreBoosterPopup>()) {
                        Print(fmt::format("booster buy: {} (popup opened by a tap)",
                                          BoosterTypeName(popup->CurrentBoosterType())));
                        AnswerBoosterPopup(popup->CurrentBoosterType(), now);
                    }
                // The buy popup a booster button opened holds the player's taps until it is answered.
                if (boosterAsked_) {
                    BoosterPopupStep(now);
                    break;
                }
                // A new phone's player restores its cloud copy from the first level's settings.
                if (restore_ && !player_.Busy() && restore_->Start(now, levelNumber_, player_.Taps())) {
                    player_.Lift();
                    state_ = State::Restoring;
                    break;
                }
                // A level the player leaves partway (the session's plan) opens the settings here.
                if (StartSettingsQuit(now)) break;
                // The add-box popup a tap on a locked box place opened, answered as a booster's.
                if (basketAsked_) {
                    BasketPopupStep(now);
                    break;
                }
                if (TapLockedBoxPlace(now)) break;
                PressTutorialButtons();
                // Stuck on the level (lost twice in a row), a player who uses boosters buys those
                // it has none of (one with coins an attempt; for ads as the popups offer them).
                player_.buyBoosters = player_.useBoosters && lossesInRow_ >= 2 && (!boughtWithCoins_ || watchesAds_);
                // A popup it closed unable to pay, with no ad, is not opened again until the coins
                // would pay its price.
                if (const GameData* data = GameData::Instance())
                    for (const auto& [type, price] : unaffordable_) player_.SkipBuying(type, data->Coin() < price);
                player_.Update(platform::Time::deltaTime());
                if (std::optional<BoosterType> used = player_.TakeBoosterUsed()) {
                    const GameData* data = GameData::Instance();
                    Print(fmt::format("booster: {} ({} left)", BoosterTypeName(*used), data ? data->GetCount(*used) : 0));
                }
                if (std::optional<BoosterType> asked = player_.TakeBoosterAsked()) AnswerBoosterPopup(*asked, now);
                break;
            }
            case State::Finishing:
                if (const RuviRopeController* controller = RuviRopeController::Instance())
                    ropesStarted_ = controller->RopesStartedThisLevel();
                // The last pieces' ropes retract just after the level ends; the level line waits
                // for them (bounded), so it counts every rope of the level.
                if (LiveRopes() == 0 || now - finishedAt_ > kRopeSettleSeconds) FinishLevel(finishedAt_, won_);
                break;
            case State::Continue:
                Continue(now);
                break;
            case State::RevivingByAd:
                ReviveByAd(now);
                break;
            case State::BuyingFailOffer:
                BuyFailOffer(now);
                break;
            case State::Reviving:
                // The revive resumes the level once the popup has hidden; the player plays on.
                if (manager && !manager->IsGameOver()) {
                    state_ = State::Playing;
                } else if (now - reviveSince_ > kBetweenLevelsBoundSeconds) {
                    Fail("tanglory: the level did not go on after the revive" + Within(kBetweenLevelsBoundSeconds));
                }
                break;
            case State::LosePopup:
                LosePopupStep(now);
                break;
            case State::SettingsQuit:
                SettingsQuitStep(now, manager);
                break;
            case State::Restoring:
                switch (restore_->Poll(now)) {
                    case NewPhoneRestore::Step::Busy: break;
                    case NewPhoneRestore::Step::Failed: Fail(restore_->Failure()); break;
                    case NewPhoneRestore::Step::Done:
                        // The level was left for the restored progress, neither won nor lost: the
                        // session goes on from the scene the reload chose.
                        state_ = State::Entering;
                        enteringSince_ = now;
                        askedPlay_ = false;
                        break;
                }
                break;
            case State::AfterRetry:
                // The retry loads the level again in place (once the level-exit gate lets it).
                if (scene == GameEntry::HomeScene) {
                    ReachedHome(now);
                } else if (scene == GameEntry::GameplayScene && manager && !manager->IsGameOver() &&
                           !Shown<::LosePopup>()) {
                    if (!LevelsLeft())
                        done_ = true;
                    else
                        StartLevel(now);
                } else if (now - leavingSince_ > kBetweenLevelsBoundSeconds) {
                    Fail("tanglory: after the lose popup's retry the level did not load again" +
                         Within(kBetweenLevelsBoundSeconds));
                }
                break;
            case State::WinPopup: {
                // A won level shows the win popup; the player takes the plain reward with Next.
                auto* popup = Shown<::WinPopup>();
                if (popup && trip_ && trip_->Due(BackgroundTrip::At::WinPopup)) {
                    trip_->Leave(BackgroundTrip::At::WinPopup);
                    break;
                }
                // Or its rewarded ad, as --rewarded asks.
                if (popup) {
                    const auto step = rewardedAd_.Poll(*popup, now);
                    if (step == WinPopupRewardedAd::Step::Busy) break;
                    if (step == WinPopupRewardedAd::Step::Rewarded) {
                        state_ = State::AfterWin;
                        break;
                    }
                }
                if (popup && !popup->IsClicked() && popup->btnNext) {
                    const int32_t before = StoredCoin();
                    popup->btnNext->Press();
                    if (!popup->IsClicked()) {
                        Fail("tanglory: the win popup's Next button took no reward");
                        break;
                    }
                    // The line waits for the coin icons: it reports how many arrived.
                    winCoins_ = StoredCoin() - before;
                    winIconsBefore_ = SplashItem::ArrivedIcons();
                    winLinePending_ = true;
                    state_ = State::AfterWin;
                } else if (now - leavingSince_ > kBetweenLevelsBoundSeconds) {
                    Fail("tanglory: the win popup did not show" + Within(kBetweenLevelsBoundSeconds));
                }
                break;
            }
            case State::AfterWin:
                // The popup goes on by itself: the next level loads in place (early levels), or
                // the scene changes to "Home".
                if (winLinePending_ && (!SplashItem::IsSplashing() || scene != GameEntry::GameplayScene ||
                                        (manager && !manager->IsGameOver())))
                    PrintWinLine();
                // A reward taken by its ad prints no win line: the umbrella line goes out as the
                // popup is left.
                if (!winLinePending_ && (scene == GameEntry::HomeScene || (manager && !manager->IsGameOver())))
                    umbrellaCounters_.WinSettled();
                if (scene == GameEntry::HomeScene) {
                    ReachedHome(now);
                } else if (scene == GameEntry::GameplayScene && manager && !manager->IsGameOver() &&
                           manager->currentLevel == StoredLevel()) {
                    if (!LevelsLeft())
                        done_ = true;
                    else
                        StartLevel(now);
                } else if (now - leavingSince_ > kBetweenLevelsBoundSeconds) {
                    Fail("tanglory: after the win popup neither the next level nor Home came" +
                         Within(kBetweenLevelsBoundSeconds));
                }
                break;
            case State::NightmareWin:
                // A won nightmare run shows its win popup; once its rank has settled (bounded)
                // the player takes Claim, which leads home.
                if (auto* popup = Shown<NightmareWinPopup>(); popup && !popup->HasClaimed() && popup->btnClaim) {
                    if (!popup->IsRankSettled() && now - leavingSince_ <= kNightmareWinSettleSeconds) break;
                    Print(fmt::format("nightmare win popup: +{} tokens, rank {} → {}", popup->TokensEarned(),
                                      popup->RankBefore(), popup->RankAfter()));
                    popup->btnClaim->OnClicked.Invoke();
                    break;
                }
                if (scene == GameEntry::HomeScene) {
                    ReachedHome(now);
                } else if (now - leavingSince_ > kBetweenLevelsBoundSeconds) {
                    Fail("tanglory: the won nightmare level did not return to Home" +
                         Within(kBetweenLevelsBoundSeconds));
                }
                break;
            case State::Leaving:
                // From the lose popup's Home the player is back at "Home"; a last level lost ends
                // the run there.
                if (scene == GameEntry::HomeScene) {
                    ReachedHome(now);
                } else if (now - leavingSince_ > kBetweenLevelsBoundSeconds) {
                    Fail("tanglory: the level did not return to Home" + Within(kBetweenLevelsBoundSeconds));
                }
                break;
        }
    }

    bool Done() const { return done_; }
    bool Failed() const { return failed_; }
    // The step the session is at, as a person would say where it stands ("home", "level", ...).
    std::string_view Step() const {
        switch (state_) {
            case State::Entering:
                if (deleteSave_ && deleteSave_->Started() && !deleteSave_->Finished()) return "the erase of the saved game";
                return !BootFinished() ? "boot" : leaving_ ? "home (leaving)" : "home (to Play)";
            case State::BuyingHearts: return waitingForHeart_ ? "buy hearts (waiting for a heart)" : "buy hearts";
            case State::HeartByAd: return "heart by ad";
            case State::CoinOffer: return "out-of-coin offer";
            case State::Playing: return boosterAsked_ ? "booster buy popup" : "level";
            case State::Continue: return "continue popup";
            case State::RevivingByAd: return "revive by ad";
            case State::BuyingFailOffer: return "fail offer purchase";
            case State::Reviving: return "revive";
            case State::Finishing: return "level end";
            case State::LosePopup: return "lose popup";
            case State::SettingsQuit: return "leaving by the settings";
            case State::Restoring: return "the new phone's restore";
            case State::AfterRetry: return "retry";
            case State::WinPopup: return "win popup";
            case State::AfterWin: return "after the win popup";
            case State::NightmareWin: return "after the nightmare win";
            case State::Leaving: return "back to Home";
        }
        return "unknown";
    }
    // Levels asked for, and those played to their end (won or lost) so far.
    int Levels() const { return levels_; }
    int Played() const { return played_; }
    int Won() const { return levelsWon_; }
    int Lost() const { return played_ - levelsWon_; }
    // Nothing to do but wait for a heart: the host may step these frames with a larger step.
    bool WaitingForHeart() const { return state_ == State::BuyingHearts && waitingForHeart_; }
    // The frame step of a wait for a heart: strides while the next heart is far off, steps near it.
    static double HeartWaitStep() {
        GameData* data = GameData::Instance();
        if (!data) return kHeartWaitStepSeconds;
        const platform::DateTime next =
            data->GetStartTime() + platform::TimeSpan::FromSeconds(HeartSystemManager::SecondsPerHeart);
        const double left = (next - platform::DateTime::Now()).TotalSeconds();
        return left > kHeartWaitStrideSeconds + 1.0 ? kHeartWaitStrideSeconds : kHeartWaitStepSeconds;
    }

    // The price cap, purchase limit and first buy's answer of the home flow's offers and the coin shower.
    void SetSpending(const PlaySpending& spending) { visit_.SetSpending(spending); }

    // The menus visited at the first ready home screen, before the first Play tap.
    // The plan's leaving purchase is kept for the home screen after the last level.
    void SetVisits(const VisitPlan& plan) {
        // The session's one look at a card-pack tooltip: the flow's popups and the shop page share it.
        std::shared_ptr<PackTooltipOnce> packTooltip;
        if (plan.packTooltip) {
            packTooltip = std::make_shared<PackTooltipOnce>();
            packTooltip->pending = true;
            visit_.SetPackTooltip(packTooltip);
        }
        if (plan.Any()) visits_ = std::make_unique<MenuVisits>(plan, storeAnswer_, packTooltip);
        rotationShop_ = plan.rotationShop;
        visit_.SetReadsNoAdsInfo(plan.noAdsInfo);
        visit_.SetAdChoice(plan.adChoiceOffers);
        visit_.SetSwampTooltip(plan.swampTooltip);
        visit_.SetPickYourPoison(plan.pickYourPoisonDraw, plan.pickYourPoisonLook);
        if (plan.cardTreasuresLeaving) {
            VisitPlan last;
            last.cardTreasures = true;
            leavingVisits_ = std::make_unique<MenuVisits>(last, storeAnswer_);
        }
    }

    // The levels of this session (1 is its first) the player gives up.
    void SetLoseLevels(std::set<int> levels) { loseLevels_ = std::move(levels); }
    // The levels the player plays on past those asked for while a Swamp Quest run still collects.
    void SetSwampRaceLevels(int levels) { swampRaceLevels_ = levels; }
    // The levels of this session the player leaves partway from the in-level settings: by its home
    // button (true) or its retry (false).
    void SetSettingsQuits(std::map<int, bool> levels) { settingsQuits_ = std::move(levels); }
    // The levels of this session in which the player taps a locked box place for one more box.
    void SetLockedBoxTaps(std::set<int> levels) { lockedBoxTaps_ = std::move(levels); }
    // The draw deciding which continue popup showing has its banners swiped (HostBanners.h).
    void SetBannerSwipe(uint64_t draw) { bannerSwipe_.emplace(draw); }
    void SetTooltipLooks(uint64_t chest, uint64_t dish) { visit_.SetTooltipLooks(chest, dish); }

    // This launch is a new phone's first: the player restores its cloud copy in the first level
    // it is in (HostNewPhone.h).
    void SetNewPhoneRestore() { restore_ = std::make_unique<NewPhoneRestore>(); }
    // The player erases the saved game at the first ready home screen (HostDeleteSave.h).
    void SetDeleteSave(bool closeOnce) { deleteSave_ = std::make_unique<DeleteSaveFlow>(closeOnce); }

    // The trip to the background taken once in this session (HostBackground.h).
    void SetBackground(const BackgroundPlan& plan) { trip_ = std::make_unique<BackgroundTrip>(plan); }

    // Called when a scene has loaded.
    void SceneLoaded(const std::string& name) {
        if (restore_) restore_->SceneLoaded(name);
        if (deleteSave_) deleteSave_->SceneLoaded(name);
        if (name == GameEntry::HomeScene) {
            homeInput_.Arrived();
            visit_.Arrived();
        }
    }

  private:
    enum class State {
        Entering,
        BuyingHearts,
        HeartByAd,
        CoinOffer,
        Playing,
        Continue,
        RevivingByAd,
        BuyingFailOffer,
        Reviving,
        Finishing,
        LosePopup,
        SettingsQuit,
        // A new phone's sign-in from the level's settings, to the reload of the restored progress.
        Restoring,
        AfterRetry,
        WinPopup,
        AfterWin,
        NightmareWin,
        Leaving
    };

    // The most taps the decline may take: one per loss panel (five kinds at most) and the last.
    static constexpr int kMaxDeclineTaps = 8;

    // The level is lost and the continue popup offers a revive. Once per level the player revives
    // with coins when it has them; otherwise it declines, one tap per loss panel, until the popup
    // closes and the level ends.
    void Continue(double now) {
        ContinuePopup* popup = Shown<ContinuePopup>();
        if (!popup) {
            if (declineTaps_ > 0) {
                Print("continue: declined");
                // The level's time runs to the loss, not through the popup.
                EndLevel(lostAt_, false);
            } else if (now - continueSince_ > kBetweenLevelsBoundSeconds) {
                Fail("tanglory: the continue popup did not show" + Within(kBetweenLevelsBoundSeconds));
            }
            return;
        }
        // What the loss offers besides the revive, once per showing of the popup.
        if (!bannersPrinted_) {
            bannersPrinted_ = true;
            std::string names;
            if (const ContinueBannerArea* area = popup->bannerArea.Get())
                for (ContinueBannerKind kind : area->OfferedBanners())
                    names += (names.empty() ? "" : ", ") + std::string(ContinueBannerKindName(kind));
            Print("continue banners: " + (names.empty() ? std::string("none") : names));
            if (bannerSwipe_) bannerSwipe_->Showing(popup->bannerArea.Get(), now);
        }
        // Now and then the player swipes through the banners first (HostBanners.h).
        if (bannerSwipe_) {
            const BannerSwipe::Step step = bannerSwipe_->Update(popup->bannerArea.Get(), now);
            if (step == BannerSwipe::Step::Failed) {
                Fail(bannerSwipe_->Failure());
                return;
            }
            if (step == BannerSwipe::Step::Busy) return;
        }
        // A tap in progress or a panel turning: the next tap waits for it.
        if (popup->IsClicked() || popup->IsFlipping()) {
            if (now - continueSince_ > kBetweenLevelsBoundSeconds)
                Fail("tanglory: the continue popup stayed busy" + Within(kBetweenLevelsBoundSeconds));
            return;
        }
        GameData* data = GameData::Instance();
        // A level given up is declined at once.
        if (givingUp_) data = nullptr;
        if (declineTaps_ == 0 && !revivedThisLevel_ && data && popup->ButtonStatus().coin && popup->btnReviveCoin &&
            data->Coin() >= Configs::REVIVE_COST()) {
            const int32_t before = data->Coin();
            popup->btnReviveCoin->Press();
            const int32_t paid = before - data->Coin();
            if (paid <= 0) {
                Fail("tanglory: the continue popup's coin revive spent no coins");
                return;
            }
            Print(fmt::format("continue: revive for {} coins", paid));
            revivedThisLevel_ = true;
            state_ = State::Reviving;
            reviveSince_ = now;
            return;
        }
        // A spender who sees the fail offer's banner and has no coin revive left to take (short of
        // its coins, or the level's revive already spent) buys the fail offer from the banner, once
        // a launch: its coins come down and the popup revives by itself.
        if (declineTaps_ == 0 && !failOfferTried_ && data && storeAnswer_ && buysAnyOffer_ &&
            (revivedThisLevel_ || data->Coin() < Configs::REVIVE_COST())) {
            if (FailOfferStep(*popup, now) != FailOfferTap::None) return;
        }
        // Without the coins a player taps the coin revive anyway, once a launch: the game hands the
        // purchase to the out-of-coin offer (or the super one), which a spender buys its first coin
        // shower from as its spending allows (then revives with the coins) and any other player
        // closes; the continue popup comes back after.
        if (declineTaps_ == 0 && !revivedThisLevel_ && !reviveOfferTried_ && data && popup->ButtonStatus().coin &&
            popup->btnReviveCoin && data->Coin() < Configs::REVIVE_COST() && OfferOpens()) {
            reviveOfferTried_ = true;
            if (EnterCoinOffer(*popup->btnReviveCoin, State::Continue, " (revive)", now)) return;
        }
        // Without the coins, a player who watches ads revives by the popup's rewarded ad when the
        // popup offers it: once per level, and once per showing whatever the ad answers.
        if (declineTaps_ == 0 && !revivedThisLevel_ && !reviveAdTried_ && watchesAds_ && !givingUp_ &&
            popup->ButtonStatus().ads &&
            popup->btnReviveAds && popup->btnReviveAds->gameObject().activeInHierarchy()) {
            reviveAdTried_ = true;
            adsShownBefore_ = RewardedAdsShown();
            popup->btnReviveAds->Press();
            state_ = State::RevivingByAd;
            reviveSince_ = now;
            return;
        }
        if (!popup->btnClose) {
            Fail("tanglory: the continue popup has no close button");
            return;
        }
        if (declineTaps_ >= kMaxDeclineTaps) {
            Fail(fmt::format("tanglory: the continue popup did not close after {} taps", declineTaps_));
            return;
        }
        ++declineTaps_;
        popup->btnClose->Press();
    }

    enum class FailOfferTap { None, Waiting, Tapped };
    // The most a banner takes to come into view by the carousel's automatic moves: one move per
    // banner before it and its slide, with a second to spare.
    static double FailOfferViewBound(const ContinueBannerArea& area) {
        return area.BannerCount() * (ContinueBannerArea::AutoMoveDelay + area.animDuration) + 1.0;
    }
    // The fail offer's banner buy: None when the popup does not offer it within the spending (or it
    // did not come into view in time; the player answers the popup as before), Waiting while the
    // carousel brings it into view, Tapped once its buy button was tapped.
    // The fail offer's banner in the carousel: its place and its buy button, or none.
    static std::optional<std::pair<int, platform::ProductButton*>> FailOfferBanner(
        const ContinueBannerArea& area) {
        for (int i = 0; i < area.BannerCount(); ++i) {
            const platform::RectTransform* banner = area.Banners()[size_t(i)].Get();
            const auto* tag = banner ? banner->gameObject().GetComponent<ContinueBanner>() : nullptr;
            if (!tag || tag->kind != ContinueBannerKind::FailOffer) continue;
            const FailOffer* offer = banner->gameObject().GetComponent<FailOffer>();
            const IAPItemView* view = offer ? offer->failOfferIAPItemView.Get() : nullptr;
            auto* product = view ? view->gameObject().GetComponentInChildren<platform::ProductButton>(true) : nullptr;
            if (product) return std::make_pair(i, product);
        }
        return std::nullopt;
    }
    FailOfferTap FailOfferStep(ContinuePopup& popup, double now) {
        ContinueBannerArea* area = popup.bannerArea.Get();
        const auto banner = area ? FailOfferBanner(*area) : std::nullopt;
        const int index = banner ? banner->first : -1;
        platform::ProductButton* product = banner ? banner->second : nullptr;
        if (!product || product->productId.empty() || !visit_.MayBuy(product->productId)) {
            failOfferTried_ = failOfferWaitSince_.has_value();
            failOfferWaitSince_.reset();
            return FailOfferTap::None;
        }
        if (!failOfferWaitSince_) failOfferWaitSince_ = now;
        const bool inView = area->CurrentIndex() == index && !area->IsAnimating() && !area->IsPointerDown() &&
                            platform::UIPointer::IsReachable(product->gameObject());
        if (!inView) {
            if (now - *failOfferWaitSince_ <= FailOfferViewBound(*area)) return FailOfferTap::Waiting;
            Print("continue: the fail offer's banner did not come into view");
            failOfferTried_ = true;
            failOfferWaitSince_.reset();
            return FailOfferTap::None;
        }
        failOfferTried_ = true;
        failOfferWaitSince_.reset();
        if (std::string error; !ScriptNextStoreAnswer(*storeAnswer_, &error)) {
            Fail("tanglory: the store cannot be scripted: " + error);
            return FailOfferTap::Tapped;
        }
        Print("continue: buy " + product->productId + " (fail_offer banner)");
        purchases_.Expect(product->productId);
        if (!platform::UIPointer::Click(&product->gameObject())) {
            Fail("tanglory: the tap did not reach the fail offer's buy button");
            return FailOfferTap::Tapped;
        }
        state_ = State::BuyingFailOffer;
        reviveSince_ = now;
        return FailOfferTap::Tapped;
    }

    // The fail offer's purchase is with the store: granted, its coins come down and the popup
    // revives the level (the player plays on); any other answer leaves the popup to answer as before.
    void BuyFailOffer(double now) {
        if (!purchases_.Answer()) {
            if (now - reviveSince_ > kPurchaseBoundSeconds)
                Fail("tanglory: the fail offer's purchase had no answer" + Within(kPurchaseBoundSeconds));
            return;
        }
        if (*purchases_.Answer() == "granted") {
            revivedThisLevel_ = true;
            state_ = State::Reviving;
            reviveSince_ = now;
            return;
        }
        state_ = State::Continue;
        continueSince_ = now;
    }

    // The continue popup's rewarded ad is on its way: its reward revives (the popup hides and the
    // level goes on); an ad that gives none leaves the popup, which the player then declines.
    void ReviveByAd(double now) {
        ContinuePopup* popup = ContinuePopup::Instance();
        if (popup && popup->RevivesThisShowing() > 0) {
            // A held rewarded-video ticket pays without an ad.
            Print(RewardedAdsShown() > adsShownBefore_ ? "continue: revive by ad" : "continue: revive by ticket");
            revivedThisLevel_ = true;
            state_ = State::Reviving;
            return;
        }
        const bool waiting = AdOnScreen() || !popup || popup->IsClicked();
        if (waiting && now - reviveSince_ <= kRewardedAdBoundSeconds) return;
        if (popup && Shown<ContinuePopup>()) {
            Print("continue: revive ad gave no reward");
            state_ = State::Continue;
            continueSince_ = now;
            return;
        }
        Fail("tanglory: the continue popup's rewarded ad neither revived nor came back" +
             Within(kRewardedAdBoundSeconds));
    }

    // From now on the level waits on the booster's buy popup, answered by BoosterPopupStep.
    void AnswerBoosterPopup(BoosterType type, double now) {
        boosterAsked_ = type;
        boosterPhase_ = BoosterPhase::Opening;
        boosterSince_ = now;
    }

    // The buy popup a booster button opened (MoreBoosterPopup): the player buys the booster with
    // coins when they allow, else (a player who watches ads) takes it for the popup's ad when
    // offered, and uses it once it is in stock; otherwise closes the popup.
    void BoosterPopupStep(double now) {
        const BoosterType type = *boosterAsked_;
        GameData* data = GameData::Instance();
        MoreBoosterPopup* popup = Shown<MoreBoosterPopup>();
        switch (boosterPhase_) {
            case BoosterPhase::Opening: {
                if (!popup) {
                    // A button that opens nothing (a bought booster still flying): the player
                    // plays on.
                    if (now - boosterSince_ > kBoosterPopupOpenSeconds) {
                        Print(fmt::format("booster buy: {} (no popup)", BoosterTypeName(type)));
                        boosterAsked_.reset();
                    }
                    return;
                }
                if (popup->IsClicked() || !data) {
                    // A tap guard left set (an ad that never answered) holds the popup: bounded.
                    if (now - boosterSince_ > kBetweenLevelsBoundSeconds)
                        Fail("tanglory: the booster popup took no tap" + Within(kBetweenLevelsBoundSeconds));
                    return;
                }
                const int64_t price = popup->NormalPrice();
                const int32_t coins = data->Coin();
                platform::Button* buy = popup->btnBuyCoin.Get();
                // One booster bought with coins per attempt, and only while the coins left still pay
                // the revive: the revive is the cheaper help.
                if (!boughtWithCoins_ && coins - price >= Configs::REVIVE_COST() && buy &&
                    buy->gameObject().activeInHierarchy()) {
                    boughtWithCoins_ = true;
                    boosterStockBefore_ = data->GetCount(type);
                    buy->Press();
                    const int32_t paid = coins - data->Coin();
                    if (paid <= 0) {
                        Fail("tanglory: the booster popup's coin button spent no coins");
                        return;
                    }
                    Print(fmt::format("booster buy: {} for {} coins", BoosterTypeName(type), paid));
                    boosterPhase_ = BoosterPhase::Delivering;
                    boosterByAd_ = false;
                } else if (platform::Button* ad = watchesAds_ ? OfferedAdButton(*popup) : nullptr) {
                    // Short of coins, a player who watches ads takes the booster the popup gives
                    // for one.
                    boosterStockBefore_ = data->GetCount(type);
                    adsShownBefore_ = RewardedAdsShown();
                    ad->Press();
                    boosterPhase_ = BoosterPhase::Delivering;
                    boosterByAd_ = true;
                } else {
                    if (!popup->btnClose) {
                        Fail("tanglory: the booster popup has no close button");
                        return;
                    }
                    Print(boughtWithCoins_
                              ? fmt::format("booster buy: {} closed (one bought this attempt)", BoosterTypeName(type))
                              : fmt::format("booster buy: {} closed ({} coins, costs {})", BoosterTypeName(type),
                                            coins, price));
                    if (!boughtWithCoins_) unaffordable_[type] = price + Configs::REVIVE_COST();
                    popup->btnClose->Press();
                    boosterPhase_ = BoosterPhase::Closing;
                }
                boosterSince_ = now;
                return;
            }
            case BoosterPhase::Delivering:
                // The bought boosters join the stock once the popup has hidden and their icon has
                // flown to the button.
                if (!popup && data && data->GetCount(type) > boosterStockBefore_) {
                    if (boosterByAd_)
                        Print(fmt::format("booster buy: {} by {}", BoosterTypeName(type),
                                          RewardedAdsShown() > adsShownBefore_ ? "ad" : "ticket"));
                    boosterAsked_.reset();
                } else if (boosterByAd_ && popup && !popup->IsClicked() && !AdOnScreen() &&
                           now - boosterSince_ > MoreBoosterPopup::AdsGuardSeconds) {
                    // The ad gave nothing: the popup is still there, and the player closes it.
                    Print(fmt::format("booster buy: {} ad gave no booster", BoosterTypeName(type)));
                    if (popup->btnClose) popup->btnClose->Press();
                    boosterPhase_ = BoosterPhase::Closing;
                    boosterSince_ = now;
                } else if (now - boosterSince_ > kBetweenLevelsBoundSeconds) {
                    Fail("tanglory: the bought booster did not reach the stock" + Within(kBetweenLevelsBoundSeconds));
                }
                return;
            case BoosterPhase::Closing:
                if (!popup) {
                    boosterAsked_.reset();
                } else if (now - boosterSince_ > kBetweenLevelsBoundSeconds) {
                    Fail("tanglory: the booster popup did not close" + Within(kBetweenLevelsBoundSeconds));
                }
                return;
        }
    }

    // The booster popup's rewarded-ad button when it offers one (unlimited, or some left today).
    // The popup's ad button on show (the buy-booster and buy-hearts popups have two looks of it).
    template <class Popup>
    static platform::Button* OfferedAdButton(Popup& popup) {
        for (platform::Button* button : {popup.btnBuyAds.Get(), popup.btnBuyAdsCount.Get()})
            if (button && button->gameObject().activeInHierarchy()) return button;
        return nullptr;
    }

    // Pieces taken before the player leaves a planned level from its settings: the attempt has begun
    // (its heart is at stake), as when a player gives a level up that is going badly.
    static constexpr int kQuitAfterTaps = 6;
    // Taps on the loss confirmation's Quit: one per loss panel (four kinds at most) and the last.
    static constexpr int kMaxQuitTaps = 6;

    // The planned quit starts: the player taps the level's settings button, whose popup opens
    // once the tap has landed (SettingsQuitStep waits for it). False while it cannot: too early, a
    // finger down, the button locked, hidden or covered.
    bool StartSettingsQuit(double now) {
        if (!quitPlan_ || player_.Taps() < kQuitAfterTaps || player_.Busy()) return false;
        GameUIController* ui = GameUIController::Instance();
        KitButton* button = ui ? ui->btnSetting.Get() : nullptr;
        if (!button || ui->isLockClick || !platform::UIPointer::IsReachable(button->gameObject())) return false;
        if (!platform::UIPointer::Click(&button->gameObject())) return false;
        // With no heart left the retry would ask to buy one: that player goes Home instead.
        const GameData* data = GameData::Instance();
        quitHome_ = *quitPlan_ || (data && data->IsZeroHeart());
        quitPlan_.reset();
        quitConfirmed_ = false;
        quitTaps_ = 0;
        quitCounts_.clear();
        if (const GameManager* manager = GameManager::Instance())
            quitCounts_ = fmt::format(", pieces {}/{} keys {}/{}", manager->PiecesPlaced(), manager->PiecesTotal(),
                                      manager->CurrentKeyCollected(), manager->TotalNumKey());
        quitTapsAtStart_ = player_.Taps();
        quitAt_ = quitSince_ = now;
        state_ = State::SettingsQuit;
        return true;
    }

    // Once the settings popup is up, the player taps Home (or Retry), confirms the loss popup's panels
    // with Quit until it hides, and the level ends as lost once the game has left it (Home) or
    // loaded it again (retry).
    void SettingsQuitStep(double now, GameManager* manager) {
        if (now - quitSince_ > kBetweenLevelsBoundSeconds) {
            Fail("tanglory: leaving the level from its settings did not end" + Within(kBetweenLevelsBoundSeconds));
            return;
        }
        auto* settings = Shown<SettingInGamePopup>();
        auto* confirm = Shown<LoseHeartPopup>();
        if (settings && !confirm && quitTaps_ == 0) {
            if (settings->IsClicked()) return;
            platform::Button* button = quitHome_ ? settings->btnHome.Get() : settings->btnRetry.Get();
            if (!button) {
                Fail(std::string("tanglory: the in-level settings have no ") + (quitHome_ ? "home" : "retry") + " button");
                return;
            }
            Print(fmt::format("settings: {} after {} taps", quitHome_ ? "home" : "retry", quitTapsAtStart_));
            button->Press();
            quitTaps_ = 1;
            return;
        }
        if (confirm) {
            if (confirm->IsClicked()) return;
            if (!confirm->btnQuit) {
                Fail("tanglory: the loss confirmation has no quit button");
                return;
            }
            if (quitTaps_ > kMaxQuitTaps) {
                Fail(fmt::format("tanglory: the loss confirmation did not close after {} taps", quitTaps_ - 1));
                return;
            }
            if (!quitConfirmed_) Print(fmt::format("lose heart popup: {}", LossNames(confirm->Loss())));
            quitConfirmed_ = true;
            ++quitTaps_;
            confirm->btnQuit->Press();
            return;
        }
        if (quitTaps_ == 0) return;  // the settings popup is still on its way
        // Gone from the level: Home reached, or the level loaded again and playable.
        const bool away = quitHome_ ? SceneName() == GameEntry::HomeScene
                                    : !settings && manager && !manager->IsGameOver() && manager->PiecesPlaced() == 0;
        if (!away) return;
        player_.Lift();
        counts_ = quitCounts_;
        ropesStarted_ = 0;
        won_ = false;
        quitFinish_ = quitHome_;
        // The level's time runs to the tap on the settings, not through the popups.
        FinishLevel(quitAt_, false);
        // A retry is back in the level at once (AfterRetry starts it).
        leavingSince_ = now;
    }

    // Pieces taken before the player of a planned level reaches for one more box: the waiting area
    // has begun to fill.
    static constexpr int kBasketAfterTaps = 4;
    static constexpr int kBasketFinger = 11;

    // The planned tap on a locked box place: a real touch where the play area's camera shows the
    // lock, which the world taps route to its button. False while it cannot (too early, a finger
    // down, no lock in sight); the plan is spent once the touch is made.
    bool TapLockedBoxPlace(double now) {
        if (!basketPlan_ || player_.Taps() < kBasketAfterTaps || player_.Busy() || !AutoPlayer::CanTap()) return false;
        const GameManager* manager = GameManager::Instance();
        const platform::Camera* camera = manager ? manager->orthoCam.Get() : nullptr;
        if (!camera) return false;
        for (BoxUnlockButton* lock : platform::FindObjectsOfType<BoxUnlockButton>()) {
            const platform::Vector3 at = camera->WorldToScreenPoint(lock->transform().position());
            const platform::Vector2 point(at.x, at.y);
            if (at.z <= 0 || platform::TouchGestures::PointOverGui(point)) continue;
            basketPlan_ = false;
            basketAsked_ = true;
            basketPhase_ = BoosterPhase::Opening;
            basketSince_ = now;
            platform::Input::TouchDown(kBasketFinger, point);
            platform::Input::TouchUp(kBasketFinger);
            return true;
        }
        return false;
    }

    // The add-box popup: bought with coins when they keep the revive's price, else (a player who
    // watches ads) for its ad when offered, else closed. The box opens once the popup has hidden.
    void BasketPopupStep(double now) {
        GameData* data = GameData::Instance();
        MoreBasketPopup* popup = Shown<MoreBasketPopup>();
        switch (basketPhase_) {
            case BoosterPhase::Opening: {
                if (!popup) {
                    if (now - basketSince_ > kBoosterPopupOpenSeconds) {
                        Print("locked box: no popup");
                        basketAsked_ = false;
                    }
                    return;
                }
                if (popup->IsClicked() || !data) return;
                const int32_t coins = data->Coin();
                platform::Button* buy = popup->btnBuyCoin.Get();
                if (coins - popup->basketCost >= Configs::REVIVE_COST() && buy && buy->gameObject().activeInHierarchy()) {
                    buy->Press();
                    const int32_t paid = coins - data->Coin();
                    if (paid <= 0) {
                        Fail("tanglory: the add-box popup's coin button spent no coins");
                        return;
                    }
                    Print(fmt::format("locked box: bought for {} coins", paid));
                    basketByAd_ = false;
                } else if (platform::Button* ad = watchesAds_ ? OfferedAdButton(*popup) : nullptr) {
                    adsShownBefore_ = RewardedAdsShown();
                    ad->Press();
                    basketByAd_ = true;
                } else {
                    if (!popup->btnClose) {
                        Fail("tanglory: the add-box popup has no close button");
                        return;
                    }
                    Print(fmt::format("locked box: closed ({} coins, costs {})", coins, popup->basketCost));
                    popup->btnClose->Press();
                    basketPhase_ = BoosterPhase::Closing;
                    basketSince_ = now;
                    return;
                }
                basketPhase_ = BoosterPhase::Delivering;
                basketSince_ = now;
                return;
            }
            case BoosterPhase::Delivering:
                if (!popup) {
                    if (basketByAd_)
                        Print(fmt::format("locked box: by {}", RewardedAdsShown() > adsShownBefore_ ? "ad" : "ticket"));
                    basketAsked_ = false;
                } else if (basketByAd_ && !popup->IsClicked() && !AdOnScreen() &&
                           now - basketSince_ > MoreBasketPopup::AdsGuardSeconds) {
                    Print("locked box: ad gave no box");
                    if (popup->btnClose) popup->btnClose->Press();
                    basketPhase_ = BoosterPhase::Closing;
                    basketSince_ = now;
                } else if (now - basketSince_ > kBetweenLevelsBoundSeconds) {
                    Fail("tanglory: the add-box popup did not close" + Within(kBetweenLevelsBoundSeconds));
                }
                return;
            case BoosterPhase::Closing:
                if (!popup) {
                    basketAsked_ = false;
                } else if (now - basketSince_ > kBetweenLevelsBoundSeconds) {
                    Fail("tanglory: the add-box popup did not close" + Within(kBetweenLevelsBoundSeconds));
                }
                return;
        }
    }

    static std::string SceneName() { return platform::SceneManager::GetActiveScene().name; }

    static std::string LossNames(const LevelLossPreview& loss) {
        std::string names;
        auto add = [&names](bool at, const char* name) {
            if (at) names += (names.empty() ? "" : ", ") + std::string(name);
        };
        add(loss.Heart, "heart");
        add(loss.StreakBonus, "streak bonus");
        add(loss.HasChestDropStreak(), "chest-drop streak");
        return names.empty() ? "nothing at stake" : names;
    }

    // The lose popup after a declined revive: retry with a heart, else go Home.
    void LosePopupStep(double now) {
        // A lost nightmare run shows the event's own lose popup: its Home ends the run.
        if (nightmare_ && AnswerNightmareLosePopup()) {
            Print("nightmare lose popup: home");
            state_ = State::Leaving;
            leavingSince_ = now;
            return;
        }
        ::LosePopup* popup = Shown<::LosePopup>();
        if (!popup || popup->IsClicked()) {
            if (now - leavingSince_ > kBetweenLevelsBoundSeconds)
                Fail("tanglory: the lose popup did not show" + Within(kBetweenLevelsBoundSeconds));
            return;
        }
        if (trip_ && trip_->Due(BackgroundTrip::At::LosePopup)) {
            trip_->Leave(BackgroundTrip::At::LosePopup);
            return;
        }
        const GameData* data = GameData::Instance();
        // The session's last level lost by a player who still means to buy as they leave: Home,
        // not the retry that would end the launch in the level.
        const bool leavesHome = leavingVisits_ && played_ >= levels_;
        // A nightmare run is one attempt: its lose popup leads home.
        const bool retry = data && !data->IsZeroHeart() && !leavesHome && !nightmare_;
        platform::Button* button = retry ? popup->btnStart.Get() : popup->btnHome.Get();
        if (!button) {
            Fail(std::string("tanglory: the lose popup has no ") + (retry ? "retry" : "home") + " button");
            return;
        }
        button->Press();
        if (!popup->IsClicked()) {
            Fail(std::string("tanglory: the lose popup's ") + (retry ? "retry" : "home") + " button did nothing");
            return;
        }
        Print(retry ? "lose popup: retry" : "lose popup: home");
        state_ = retry ? State::AfterRetry : State::Leaving;
        leavingSince_ = now;
    }

    // A booster tutorial asks for two presses a player makes: the unlock popup's claim once it
    // takes one, then the copy of the booster button the hand points at.
    void PressTutorialButtons() {
        const double now = platform::Time::timeAsDouble();
        auto press = [this, now](platform::Button* button) {
            if (!button || now <= tutorialTapAt_ || !platform::UIPointer::IsReachable(button->gameObject())) return;
            platform::UIPointer::Click(&button->gameObject());
            tutorialTapAt_ = now + kTutorialTapGapSeconds;
        };
        if (auto* popup = Shown<UnlockBoosterPopup>(); popup && popup->CanClaim() && !popup->IsClicked())
            press(popup->btnClaim.Get());
        else
            press(BoosterTutorialBase::PointedCopy());
    }

    // The home screen's Play button once the screen has shown, its input is free and its entry
    // work (the auto-popup gate, the flow, the card-album claims) is done; none before.
    ButtonPlayHome* ReadyPlayButton() const {
        if (!HomeOpen() || HomeFrame::IsHomeEntryBusy()) return nullptr;
        return Shown<ButtonPlayHome>();
    }
    bool HomeOpen() const {
        auto* frame = Shown<HomeFrame>();
        return frame && !frame->IsInputBlocked() && homeInput_.Open();
    }
    std::string HomeNotReadyLine() const {
        std::string why = !HomeOpen() ? "the home screen did not show and unblock its input"
                          : HomeFrame::IsHomeEntryBusy()
                              ? "the home screen's entry work (auto-popup flow) did not end"
                              : "the home screen has no Play button";
        return "tanglory: " + why + Within(kBetweenLevelsBoundSeconds);
    }
    static platform::Button* ShownFace(ButtonPlayHome& button) {
        for (auto* face :
             {&button.btnPlayNormal, &button.btnPlayHard, &button.btnPlayVeryHard, &button.btnPlayNightmare})
            if (*face && (*face)->gameObject().activeInHierarchy()) return face->Get();
        return nullptr;
    }

    // Taps the Play button's face as a player does, once the home screen lets them.
    void PressPlay(double now) {
        ButtonPlayHome* button = ReadyPlayButton();
        if (!button) {
            if (now - enteringSince_ > kBetweenLevelsBoundSeconds) Fail(HomeNotReadyLine());
            return;
        }
        platform::Button* face = ShownFace(*button);
        if (!face) {
            Fail("tanglory: the Play button shows no face");
            return;
        }
        Print("home: Play");
        face->Press();
        askedPlay_ = true;
        // The way into the level is bounded from this tap: the visit before it (a season's pass
        // claims, a board's count-in) has bounds of its own and may take longer than the entry may.
        enteringSince_ = now;
        if (Shown<MoreHeartPopup>()) {
            state_ = State::BuyingHearts;
            heartWaitSince_ = now;
            heartAdTries_ = 0;
        }
    }

    // No heart left: the buy-hearts popup is open. Buys a refill when the coins allow, else
    // waits (bounded) for the next heart and presses Play again.
    void BuyHearts(double now) {
        waitingForHeart_ = false;
        MoreHeartPopup* popup = Shown<MoreHeartPopup>();
        GameData* data = GameData::Instance();
        if (!popup || !data) {
            // Closed by itself (unlimited hearts came): Play again.
            Replay(now);
            return;
        }
        // A player who watches ads takes a heart by the popup's ad when it offers one (unlimited, or
        // some left today); an ad not ready yet (just after the launch) is asked again a little
        // later, a few times per wait, before the coins or the wait.
        platform::Button* adButton = OfferedAdButton(*popup);
        if (watchesAds_ && adButton && heartAdTries_ < kHeartAdTries) {
            if (popup->IsClicked() || (heartAdTries_ > 0 && now < heartAdSince_ + kHeartAdRetrySeconds)) return;
            ++heartAdTries_;
            adsShownBefore_ = RewardedAdsShown();
            heartAdSince_ = now;
            adButton->Press();
            state_ = State::HeartByAd;
            return;
        }
        if (data->Coin() >= MoreHeartPopup::RefillCost && popup->btnBuyCoin && !popup->IsClicked()) {
            const int32_t coins = data->Coin();
            popup->btnBuyCoin->Press();
            Print(fmt::format("buy hearts: {} hearts for {} coins", data->Heart(), coins - data->Coin()));
            // The popup goes on to the level by itself.
            state_ = State::Entering;
            enteringSince_ = now;
            return;
        }
        if (storeAnswer_ && !offerTried_ && data->Coin() < MoreHeartPopup::RefillCost && popup->btnBuyCoin &&
            !popup->IsClicked() && OfferOpens()) {
            // Short of coins: the coin button hands the purchase to the out-of-coin offers.
            offerTried_ = true;
            if (EnterCoinOffer(*popup->btnBuyCoin, State::BuyingHearts, "", now)) return;
        }
        if (data->Heart() >= 1) {
            Print("heart: one came back");
            popup->CallClose();
            Replay(now);
            return;
        }
        waitingForHeart_ = true;
        // Once a minute of the wait (and at its start) the heart bar's count and countdown.
        if (heartBarPrintedAt_ < heartWaitSince_ || now - heartBarPrintedAt_ >= 60 - 1e-6) {
            heartBarPrintedAt_ = now;
            PrintHeartBar();
        }
        if (now - heartWaitSince_ > kHeartWaitBoundSeconds)
            Fail(fmt::format(
                "tanglory: no heart left, {} coins (a refill costs {}), and no heart came within {} s",
                data->Coin(), MoreHeartPopup::RefillCost, int(kHeartWaitBoundSeconds)));
    }
    // The buy-hearts popup's rewarded ad is on its way: its reward gives a heart and the popup goes
    // on to the level by itself; an ad that gives none leaves the popup to the coins or the wait.
    void HeartByAd(double now) {
        const GameData* data = GameData::Instance();
        MoreHeartPopup* popup = Shown<MoreHeartPopup>();
        if (data && data->Heart() >= 1 && (!popup || popup->GotHearts())) {
            Print(RewardedAdsShown() > adsShownBefore_ ? "buy hearts: 1 heart by ad" : "buy hearts: 1 heart by ticket");
            state_ = State::Entering;
            enteringSince_ = now;
            return;
        }
        const bool waiting = AdOnScreen() || (popup && popup->IsClicked());
        if (waiting && now - heartAdSince_ <= kRewardedAdBoundSeconds) return;
        if (heartAdTries_ >= kHeartAdTries) Print("buy hearts: the ad gave no heart");
        heartAdSince_ = now;
        state_ = State::BuyingHearts;
    }
    // "heart bar: <count>, next <countdown>" from the bar on screen; nothing without one.
    void PrintHeartBar() {
        HeartBar* bar = platform::FindObjectOfType<HeartBar>();
        if (!bar) return;
        const std::string count = bar->txtHeart ? bar->txtHeart->text() : std::string();
        CountDownTextUI* countdown = bar->countDownHeart.Get();
        const std::string next = countdown && countdown->text ? countdown->text->text() : std::string();
        Print(fmt::format("heart bar: {}, next {}", count, next));
    }
    // The out-of-coin router opens the normal offer while its window runs or for an eligible player,
    // and the super offer when it applies: otherwise the coin button would open the shop instead.
    static bool OfferOpens() {
        return OOCSOOCService::IsNormalStillHaveTime() || OOCSOOCService::IsNormal() ||
               OOCSOOCService::IsSuper();
    }
    // What is left of the offer window, hh:mm:ss.
    static std::string OfferRemaining() {
        GameData* data = GameData::Instance();
        int64_t left = GameData::CoinOffersWindowSeconds;
        if (data) {
            const double elapsed = (platform::DateTime::Now() - data->StartCoinOffersTime()).TotalSeconds();
            if (elapsed >= 0 && elapsed < static_cast<double>(left)) left -= static_cast<int64_t>(elapsed);
        }
        return fmt::format("{:02}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60);
    }

    // The coin offer on screen: the out-of-coin popup or the super one (while the super offer
    // applies: its mode's event runs and, in the spending mode, the coin showers reached its threshold).
    static FrameBase* ShownCoinOffer() {
        if (OutOfCoinPopup* offer = Shown<OutOfCoinPopup>()) return offer;
        return Shown<SuperOutOfCoinPopup>();
    }
    // The first coin shower's button of the coin offer on screen, and its product; none without one.
    static platform::GameObject* FirstShower(std::string& product) {
        if (OutOfCoinPopup* offer = Shown<OutOfCoinPopup>()) {
            product = OutOfCoinPopup::Packs[0].productId;
            return offer->showerButtons[0].Get();
        }
        if (SuperOutOfCoinPopup* offer = Shown<SuperOutOfCoinPopup>()) {
            product = SuperOutOfCoinPopup::Packs[0].productId;
            for (platform::ProductButton* button : offer->gameObject().GetComponentsInChildren<platform::ProductButton>())
                if (button->productId == product) return &button->gameObject();
        }
        return nullptr;
    }
    // A coin button pressed short of coins hands the purchase to the out-of-coin offer: once it
    // shows, a spender buys its first coin shower when its spending allows that product (price
    // cap, purchases left today), anyone else closes it; then back to returnTo. Each offer's
    // follow-ups (the starter pack, a rotating boost pack) are met afresh: the second offer of a
    // launch may bring them again. False when no offer opened.
    bool EnterCoinOffer(platform::Button& coinButton, State returnTo, std::string_view tag, double now) {
        coinButton.Press();
        FrameBase* offer = ShownCoinOffer();
        if (!offer) {
            Print("tanglory: the out-of-coin offer did not open");
            return false;
        }
        if (SuperOutOfCoinPopup* super = Shown<SuperOutOfCoinPopup>()) {
            const platform::Text* timer = super->timerText.Get();
            Print("offer: super_out_of_coin " + (timer ? timer->text() : std::string("-")) + std::string(tag));
        } else {
            Print("offer: out_of_coin " + OfferRemaining() + std::string(tag));
        }
        std::string product;
        const bool buys = storeAnswer_ && FirstShower(product) && visit_.MayBuy(product);
        starterClosed_ = rotationAwaited_ = rotationShown_ = rotationClosedPrinted_ = false;
        state_ = State::CoinOffer;
        offerReturn_ = returnTo;
        offerSince_ = now;
        offerState_ = OfferState::Tap;
        if (!buys) {
            CloseUnboughtOffer(*offer);
            offerState_ = OfferState::Settle;
        }
        return true;
    }
    // How long a rotating boost pack may take to follow an unbought out-of-coin offer.
    static constexpr double kRotationFollowUpSeconds = 3.0;
    // An unbought offer is closed as a player does; the popup behind comes back.
    void CloseUnboughtOffer(FrameBase& offer) {
        if (SuperOutOfCoinPopup* super = Shown<SuperOutOfCoinPopup>(); super == &offer) {
            super->OnCloseClicked();
            Print(fmt::format("offer: super_out_of_coin closed unbought, fail offer {}", OOCSOOCService::FailOffer));
        } else {
            platform::detail::AsKnown<OutOfCoinPopup>(&offer)->OnCloseClicked();
            Print(fmt::format("offer: out_of_coin closed unbought, fail offer {}", OOCSOOCService::FailOffer));
        }
        // Above level 29 the close wakes a rotating boost pack.
        const GameData* data = GameData::Instance();
        rotationAwaited_ = data && data->level > 29;
    }

    // The out-of-coin offer is open over the buy-hearts popup (or the continue popup): the host taps
    // its first coin shower, waits for the store's answer and for the coins to land, then goes back
    // to the hearts (or the revive).
    void CoinOffer(double now) {
        switch (offerState_) {
            case OfferState::Tap: {
                std::string product;
                platform::GameObject* button = FirstShower(product);
                if (!button) {
                    Fail("tanglory: the out-of-coin offer closed before its coin shower was bought");
                    return;
                }
                if (!platform::UIPointer::IsReachable(*button)) {
                    if (now - offerSince_ > kBetweenLevelsBoundSeconds)
                        Fail("tanglory: the out-of-coin offer's coin shower stayed covered" +
                             Within(kBetweenLevelsBoundSeconds));
                    return;
                }
                if (std::string error; !ScriptNextStoreAnswer(*storeAnswer_, &error)) {
                    Fail("tanglory: the store cannot be scripted: " + error);
                    return;
                }
                Print("offer: buy " + product);
                purchases_.Expect(product);
                if (!platform::UIPointer::Click(button)) {
                    Fail("tanglory: the tap did not reach the out-of-coin offer's coin shower");
                    return;
                }
                offerState_ = OfferState::Answer;
                offerSince_ = now;
                return;
            }
            case OfferState::Answer:
                if (purchases_.Answer()) {
                    offerState_ = OfferState::Settle;
                    offerSince_ = now;
                    // An unbought offer is closed as a player does; the popup behind comes back.
                    if (*purchases_.Answer() != "granted")
                        if (FrameBase* offer = ShownCoinOffer()) CloseUnboughtOffer(*offer);
                } else if (now - offerSince_ > kPurchaseBoundSeconds) {
                    Fail("tanglory: the coin shower's purchase had no answer" + Within(kPurchaseBoundSeconds));
                }
                return;
            case OfferState::Settle: {
                // The offers the unbought close leads on to are closed as a player does.
                if (StarterPackIapPopup* starter = Shown<StarterPackIapPopup>(); starter && !starterClosed_) {
                    starterClosed_ = true;
                    Print("offer: starter pack");
                    starter->OnClose();
                    return;
                }
                if (RotationIAPPopUp* rotation = Shown<RotationIAPPopUp>()) {
                    if (!rotationShown_) {
                        rotationShown_ = true;
                        std::string name = rotation->gameObject().name();
                        static constexpr std::string_view copySuffix = "(Clone)";
                        if (name.ends_with(copySuffix)) name.resize(name.size() - copySuffix.size());
                        Print("offer rotation: " + name);
                        rotation->OnBtnCloseClicked();
                    }
                    return;
                }
                if (rotationShown_ && !rotationClosedPrinted_) {
                    rotationClosedPrinted_ = true;
                    Print("offer rotation: closed");
                }
                // The pack comes only when its handler has one to sell now (none is due on some
                // days): after a short wait the player goes on without it.
                if (rotationAwaited_ && !rotationShown_) {
                    if (now - offerSince_ <= kRotationFollowUpSeconds) return;
                    rotationAwaited_ = false;
                    Print("offer rotation: none");
                }
                // The presentation is tapped away and its coins land; the offers that follow close.
                const bool settled = successPopups_.Settled() && !ShownCoinOffer();
                if (settled && now - offerSince_ >= kPurchaseSettleSeconds - 1e-9) {
                    if (GameData* data = GameData::Instance()) Print(fmt::format("offer: coins {}", data->Coin()));
                    state_ = offerReturn_;
                    heartWaitSince_ = continueSince_ = now;
                } else if (now - offerSince_ > kOfferSettleBoundSeconds) {
                    Fail("tanglory: the coin shower's coins did not land" + Within(kOfferSettleBoundSeconds));
                }
                return;
            }
        }
    }

    void Replay(double now) {
        state_ = State::Entering;
        askedPlay_ = false;
        enteringSince_ = now;
    }

    // Whether another level follows: those asked for, then one more at a time while a Swamp Quest
    // run the player is in still collects, the last level was won, a heart is left and the
    // play-on allowance lasts (it becomes a level asked for).
    bool LevelsLeft() {
        if (played_ < levels_) return true;
        if (swampRaceLevels_ <= 0 || !lastWon_ || !SwampQuestRaceOn()) return false;
        if (const GameData* data = GameData::Instance(); !data || data->IsZeroHeart()) return false;
        --swampRaceLevels_;
        ++levels_;
        return true;
    }

    void ReachedHome(double now) {
        if (LevelsLeft()) {
            Replay(now);
        } else if (ChestDropChestWaits()) {
            // The last level completed a chest-drop tier: the player stays for the home flow,
            // which opens the chest, and the run ends once the flow is done.
            Replay(now);
            finalVisit_ = true;
        } else {
            Leave(now);
        }
    }

    // The levels are played: the run ends, or first goes back to the home screen for the plan's
    // leaving purchase.
    void Leave(double now) {
        if (leavingVisits_ && !leaving_) {
            Replay(now);
            finalVisit_ = false;
            leaving_ = true;
        } else {
            done_ = true;
        }
    }

    static bool BootFinished() {
        GameEntry* entry = BootEntry();
        return entry && entry->IsBootFinished();
    }

    void StartLevel(double now) {
        state_ = State::Playing;
        levelNumber_ = StoredLevel();
        levelId_ = GameManager::Instance()->realCurrentLevel;
        nightmare_ = TempData::IsNightmareLevel;
        wonSignal_ = false;
        if (int32_t index = 0; nightmare_ && DizivUdedaruveService::TryGetInProgressNightmare(index))
            nightmareLevel_ = DizivUdedaruveGameplay::GetLevelId(index);
        levelStart_ = now;
        halloweenCandies_.LevelStarted();
        passTokens_.LevelStarted();
        umbrellaCounters_.LevelStarted();
        player_.Reset();  // keeps whether it uses boosters
        // The run's levels count every level played to its end, a retried one again.
        givingUp_ = loseLevels_.count(played_ + 1) > 0;
        player_.giveUp = givingUp_;
        // A nightmare run is left by its own quit popup, not planned here.
        quitPlan_.reset();
        if (const auto quit = settingsQuits_.find(played_ + 1); quit != settingsQuits_.end() && !nightmare_)
            quitPlan_ = quit->second;
        basketPlan_ = lockedBoxTaps_.count(played_ + 1) > 0;
        basketAsked_ = false;
        introPrinted_ = false;
        revivedThisLevel_ = false;
        reviveAdTried_ = false;
        boughtWithCoins_ = false;
        bannersPrinted_ = false;
        boosterAsked_.reset();
        ropesStarted_ = 0;
        // Losses in a row count on one level number; a new level starts from none.
        if (levelNumber_ != lossesLevel_) {
            lossesLevel_ = levelNumber_;
            lossesInRow_ = 0;
        }
    }

    static int LiveRopes() {
        const RuviRopeController* ropes = RuviRopeController::Instance();
        return ropes ? ropes->ActiveRopeCount() : 0;
    }

    // The level ended (won or lost) at `now`: its pieces and keys are counted then.
    void EndLevel(double now, bool won) {
        // The level can end in the middle of a turn of the model: the finger comes up.
        player_.Lift();
        counts_.clear();
        if (const GameManager* manager = GameManager::Instance())
            counts_ = fmt::format(", pieces {}/{} keys {}/{}", manager->PiecesPlaced(), manager->PiecesTotal(),
                                  manager->CurrentKeyCollected(), manager->TotalNumKey());
        const RuviRopeController* ropes = RuviRopeController::Instance();
        ropesStarted_ = ropes ? ropes->RopesStartedThisLevel() : 0;
        finishedAt_ = now;
        won_ = won;
        state_ = State::Finishing;
    }

    void FinishLevel(double now, bool won) {
        // Ropes run in the level, and those still out (none once they have settled).
        const std::string ropes = counts_.empty() ? "" : fmt::format(" ropes {} ({} live)", ropesStarted_, LiveRopes());
        const std::string level = nightmare_ ? fmt::format("{} (nightmare)", nightmareLevel_)
                                             : fmt::format("{} (id {})", levelNumber_, levelId_);
        Print(fmt::format("level {}: {} in {} taps, {:.1f} s{}{}", level, won ? "won" : "lost", player_.Taps(),
                          now - levelStart_, counts_, ropes));
        anniversaryPickaxes_.LevelEnded(won);
        halloweenCandies_.LevelEnded(won);
        passTokens_.LevelEnded(won);
        thanksGivingCounters_.LevelEnded(won);
        tokenKeys_.LevelEnded(won);
        umbrellaCounters_.LevelEnded(won);
        // Progress is kept at once: a run stopped later still continues from here next time.
        GameData::Save(true);
        if (auto* store = platform::Engine::CurrentStore()) store->Flush();
        ++played_;
        if (won) ++levelsWon_;
        lastWon_ = won;
        lossesInRow_ = won ? 0 : lossesInRow_ + 1;
        // A win goes on through the win popup; a declined revive through the lose popup; a level
        // left from the settings is already on its way Home or reloading.
        state_ = won ? (nightmare_ ? State::NightmareWin : State::WinPopup) : State::LosePopup;
        if (quitFinish_) {
            state_ = *quitFinish_ ? State::Leaving : State::AfterRetry;
            quitFinish_.reset();
        }
        if (won) rewardedAd_.NewWin();
        leavingSince_ = now;
    }

    void Fail(const std::string& line) {
        Print(line);
        done_ = true;
        failed_ = true;
    }

    WinPopupRewardedAd rewardedAd_;
    int levels_;
    bool printBalance_ = false;
    const SuccessPopupLines& successPopups_;
    std::optional<StoreAnswer> storeAnswer_;
    PurchaseLines& purchases_;
    enum class OfferState { Tap, Answer, Settle };
    // The presentation shows, is tapped away and lands its coins within this.
    static constexpr double kOfferSettleBoundSeconds = 60.0;
    OfferState offerState_ = OfferState::Tap;
    // Once per run: a declined or failed purchase does not loop back into the offer.
    bool offerTried_ = false;
    // The coin revive's tap into the out-of-coin offer, once a launch; where the offer leads back to.
    bool reviveOfferTried_ = false;
    // The fail offer's banner buy, once a launch; since when its banner is awaited in view.
    bool failOfferTried_ = false;
    std::optional<double> failOfferWaitSince_;
    bool buysAnyOffer_ = false;
    State offerReturn_ = State::BuyingHearts;
    // Since when the continue popup has been the player's (the loss, or the return from a revive's
    // offer or ad): its waits are bounded from there.
    double continueSince_ = 0;
    // After an unbought close: a rotating boost pack is due (above level 29), and what showed.
    bool rotationAwaited_ = false, rotationShown_ = false, rotationClosedPrinted_ = false;
    bool starterClosed_ = false;
    double offerSince_ = 0;
    bool introPrinted_ = false;
    // Game seconds the level line waits for the last ropes to retract.
    static constexpr double kRopeSettleSeconds = 3.0;
    double finishedAt_ = 0;
    bool won_ = false;
    std::string counts_;
    int ropesStarted_ = 0;
    platform::Delegate<TutorialBase&> tutorialStarted_{[](TutorialBase& tutorial) {
        Print("tutorial: " + platform::TypeNameOf(typeid(tutorial)));
    }};
    platform::Delegate<BoosterType, int32_t> tutorialGrant_{[](BoosterType type, int32_t count) {
        Print(fmt::format("booster tutorial: {} +{}", BoosterTypeName(type), count));
    }};
    platform::Delegate<int32_t, int32_t> keyArrived_{
        [](int32_t collected, int32_t total) { Print(fmt::format("key {}/{}", collected, total)); }};
    platform::Delegate<const RuviRopeController::RopeEnd&> ropeEnded_{
        [](const RuviRopeController::RopeEnd& end) {
            if (end.firstOfLevel) Print(end.Describe());
        }};
    platform::Delegate<const std::string&> balanceStatus_{[](const std::string& status) { Print(status); }};
    AnniversaryPickaxeLines anniversaryPickaxes_;
    HalloweenCandyLines halloweenCandies_;
    MasterPassLines passTokens_;
    ThanksGivingLevelLines thanksGivingCounters_;
    TokenKeyLines tokenKeys_;
    UmbrellaLevelLines umbrellaCounters_;
    int played_ = 0;
    int levelsWon_ = 0;
    bool lastWon_ = false;
    HomeInputWatch homeInput_;
    HomeVisit visit_;
    // The run's levels are played; the home visit after the last one is for its home flow.
    bool finalVisit_ = false;
    std::unique_ptr<MenuVisits> visits_;
    bool rotationShop_ = false;
    // The purchase the player makes last, after the levels (VisitPlan::cardTreasuresLeaving), and
    // whether the session has gone back Home for it.
    std::unique_ptr<MenuVisits> leavingVisits_;
    bool leaving_ = false;
    std::unique_ptr<BackgroundTrip> trip_;
    std::unique_ptr<NewPhoneRestore> restore_;
    std::unique_ptr<DeleteSaveFlow> deleteSave_;
    // The earliest game time of the next press on a tutorial's button (a tap lands a frame or two
    // after it is injected; one in flight is not pressed again).
    double tutorialTapAt_ = 0;
    static constexpr double kTutorialTapGapSeconds = 0.5;
    double heartWaitSince_ = 0;
    double heartBarPrintedAt_ = -1;
    bool waitingForHeart_ = false;
    State state_ = State::Entering;
    bool askedPlay_ = false;
    bool done_ = false;
    bool failed_ = false;
    double enteringSince_ = 0;  // the first entry counts from the start of the run
    double levelStart_ = 0;
    double leavingSince_ = 0;
    // The Swamp Quest main screen over a level's end: since when it shows, the next tap.
    static constexpr double kSwampTapGapSeconds = 0.5;
    double swampMainSince_ = -1;
    double swampTapAt_ = 0;
    // The win popup's line, printed once its coin icons have landed.
    bool winLinePending_ = false;
    int32_t winCoins_ = 0;
    int64_t winIconsBefore_ = 0;
    void PrintWinLine() {
        winLinePending_ = false;
        Print(fmt::format("win popup: +{} coins ({} icons)", winCoins_, SplashItem::ArrivedIcons() - winIconsBefore_));
        umbrellaCounters_.WinSettled();
    }
    double lostAt_ = 0;
    double reviveSince_ = 0;
    int declineTaps_ = 0;
    bool revivedThisLevel_ = false;
    // The continue popup's ad was asked for in this attempt (whatever it answered).
    bool reviveAdTried_ = false;
    // Whether the player watches every rewarded ad offered (--rewarded always; simulate --ads
    // watch): it then revives and takes hearts by ads when the coins do not reach.
    bool watchesAds_ = false;
    size_t adsShownBefore_ = 0;
    int heartAdTries_ = 0;
    static constexpr int kHeartAdTries = 3;
    static constexpr double kHeartAdRetrySeconds = 2.0;
    double heartAdSince_ = 0;
    // Lost attempts in a row of one level number in this run.
    int lossesInRow_ = 0;
    int32_t lossesLevel_ = 0;
    // The booster whose buy popup the player's tap opened, and how far its answer is.
    enum class BoosterPhase { Opening, Delivering, Closing };
    std::optional<BoosterType> boosterAsked_;
    BoosterPhase boosterPhase_ = BoosterPhase::Opening;
    double boosterSince_ = 0;
    int32_t boosterStockBefore_ = 0;
    bool boosterByAd_ = false;
    // A booster was bought with coins in this attempt.
    bool boughtWithCoins_ = false;
    // The coins that would let the player buy each booster whose popup it closed unable to pay (with
    // no ad offered): its price and the revive kept.
    std::map<BoosterType, int64_t> unaffordable_;
    static constexpr double kBoosterPopupOpenSeconds = 2.0;
    bool bannersPrinted_ = false;
    int32_t levelNumber_ = 0;
    int32_t levelId_ = 0;
    // The level in play is a nightmare run (its level id), and the level reported its win.
    bool nightmare_ = false;
    std::string nightmareLevel_;
    bool wonSignal_ = false;
    platform::Delegate<> levelWon_{[this] { wonSignal_ = true; }};
    AutoPlayer player_;
    std::set<int> loseLevels_;
    int swampRaceLevels_ = 0;
    // The level in play is one the player gives up: it declines every revive.
    bool givingUp_ = false;
    // The levels left from the settings (SetSettingsQuits); this level's plan (home or retry) until
    // the settings are tapped, the quit under way and what it will end in.
    std::map<int, bool> settingsQuits_;
    std::optional<bool> quitPlan_;
    bool quitHome_ = false;
    bool quitConfirmed_ = false;
    int quitTaps_ = 0;
    int32_t quitTapsAtStart_ = 0;
    std::string quitCounts_;
    double quitAt_ = 0, quitSince_ = 0;
    std::optional<bool> quitFinish_;
    // The levels with a tap on a locked box place (SetLockedBoxTaps); this level's tap still to
    // come, and the add-box popup it opened and how far its answer is.
    std::set<int> lockedBoxTaps_;
    std::optional<BannerSwipe> bannerSwipe_;
    bool basketPlan_ = false;
    bool basketAsked_ = false;
    bool basketByAd_ = false;
    BoosterPhase basketPhase_ = BoosterPhase::Opening;
    double basketSince_ = 0;
};

// The play command's closing line, so a long run reads at a glance: the session's levels, the
// player's coins, hearts and joined events at the end, and what the run showed and sold, each
// counted where the game does it (the ad network's shows, the purchase manager's grants, the
// frames' show event).
class PlaySummary {
  public:
    PlaySummary() {
        FrameBase::OnFrameShown.Add(frameShown_);
        IAPManager::PurchaseProcessed.Add(purchased_);
    }
    ~PlaySummary() {
        FrameBase::OnFrameShown.Remove(frameShown_);
        IAPManager::PurchaseProcessed.Remove(purchased_);
    }
    PlaySummary(const PlaySummary&) = delete;
    PlaySummary& operator=(const PlaySummary&) = delete;

    void Report(const PlaySession& play) const {
        int interstitials = 0, rewarded = 0;
        for (const auto& ad : platform::Services::EmbeddedMediation().ShownAds()) {
            if (!ad.displayed) continue;
            if (ad.format == "INTER") ++interstitials;
            if (ad.format == "REWARDED") ++rewarded;
        }
        int joined = 0;
        for (const EventCycleUserState& event : EventIndexStorage::Snapshot().eventCycles) joined += event.joined;
        const GameData* data = GameData::Instance();
        Print(fmt::format(
            "play summary: {} wins, {} losses; coins {}, hearts {}; ads {} interstitial, {} rewarded; "
            "{} purchases; {} events joined; {} popups shown",
            play.Won(), play.Lost(), data ? data->Coin() : 0, data ? data->Heart() : 0, interstitials, rewarded,
            purchases_, joined, popups_));
    }

  private:
    int popups_ = 0;
    int purchases_ = 0;
    // Every frame but the home screen is a popup.
    platform::Delegate<FrameBase*> frameShown_{[this](FrameBase* frame) {
        if (frame && !platform::detail::IsA<HomeFrame>(*frame)) ++popups_;
    }};
    platform::Delegate<const IAPManager::PurchaseReport&> purchased_{
        [this](const IAPManager::PurchaseReport& report) { purchases_ += report.outcome == "granted"; }};
};

}  // namespace

std::string BoosterTypeName(BoosterType type) {
    switch (type) {
        case BoosterType::AddSlot: return "AddSlot";
        case BoosterType::Clean: return "Clean";
        case BoosterType::MagicBox: return "MagicBox";
        case BoosterType::KnitPicker: return "KnitPicker";
        case BoosterType::PaintBrush: return "PaintBrush";
    }
    return std::to_string(static_cast<int32_t>(type));
}

std::optional<std::vector<std::pair<BoosterType, int32_t>>> ParseBoosterStock(std::string_view text,
                                                                            std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    auto quoted = [](std::string_view part) {
        return "'" + std::string(part.substr(0, 64)) + (part.size() > 64 ? "..." : "") + "'";
    };
    std::string names;
    for (const BoosterName& known : kBoosterNames) names += (names.empty() ? "" : ", ") + std::string(known.name);
    std::vector<std::pair<BoosterType, int32_t>> stock;
    if (text.empty()) return fail("must be NAME=COUNT[,NAME=COUNT...] (such as hammer=2,broom=1), not ''");
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view part = text.substr(start, comma - start);
        start = comma + 1;
        const size_t equals = part.find('=');
        if (equals == std::string_view::npos || equals == 0)
            return fail("must be NAME=COUNT[,NAME=COUNT...] (such as hammer=2,broom=1), not " + quoted(part));
        const std::string_view name = part.substr(0, equals), count = part.substr(equals + 1);
        const auto known = std::find_if(kBoosterNames.begin(), kBoosterNames.end(),
                                        [&](const BoosterName& b) { return b.name == name; });
        if (known == kBoosterNames.end())
            return fail("unknown booster " + quoted(name) + " (the boosters are " + names + ")");
        if (std::any_of(stock.begin(), stock.end(), [&](const auto& s) { return s.first == known->type; }))
            return fail("booster " + quoted(name) + " is given twice");
        int32_t value = -1;
        const auto [at, ec] = std::from_chars(count.data(), count.data() + count.size(), value);
        if (ec != std::errc() || at != count.data() + count.size() || value < 0 || value > kMaxBoosterGrant)
            return fail("the count of " + std::string(name) + " must be a whole number from 0 to " +
                        std::to_string(kMaxBoosterGrant) + ", not " + quoted(count));
        stock.emplace_back(known->type, value);
    }
    return stock;
}

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tanglory";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tanglory";
    return std::filesystem::path(".tanglory");
}

std::optional<platform::DateTime> ParseStartTime(std::string_view text, std::string* error) {
    // The shape first: DateTimeOffset alone would also take texts without an offset (as local
    // time) or without seconds, which would make a run's start depend on the machine.
    static const std::regex instant(
        R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{1,7})?(Z|[+-]\d{2}:\d{2})$)");
    platform::DateTimeOffset parsed;
    const std::string value(text);
    if (std::regex_match(value, instant) && platform::DateTimeOffset::TryParse(value, parsed))
        return parsed.UtcDateTime();
    if (error)
        *error = "'" + value.substr(0, 64) +
                 "' is not an ISO 8601 instant with an offset, such as 2026-03-01T23:59:30+07:00";
    return std::nullopt;
}

std::optional<platform::TimeSpan> ParseTimeZoneOffset(std::string_view text, std::string* error) {
    static const std::regex offset(R"(^([+-])(\d{2}):(\d{2})$)");
    const std::string value(text);
    std::smatch m;
    if (std::regex_match(value, m, offset)) {
        const int hours = std::stoi(m[2]), minutes = std::stoi(m[3]);
        const int total = hours * 60 + minutes;
        if (minutes < 60 && total <= 14 * 60) return platform::TimeSpan(0, m[1] == "-" ? -total : total, 0);
    }
    if (error)
        *error =
            "'" + value.substr(0, 64) + "' is not a time-zone offset +hh:mm or -hh:mm within -14:00..+14:00";
    return std::nullopt;
}

bool IsStoreRegion(const std::string& culture, std::string* error) {
    const platform::CultureInfo* found = platform::CultureInfo::Find(culture);
    if (found && !found->IsInvariant()) return true;
    if (error) {
        std::string names;
        for (const platform::CultureInfo* known : platform::CultureInfo::All())
            if (!known->IsInvariant()) names += (names.empty() ? "" : ", ") + known->Name();
        *error = "'" + culture.substr(0, 64) + "' is no culture the store writes prices for (" + names + ")";
    }
    return false;
}

bool IsResourceDir(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    std::string why;
    if (!std::filesystem::is_directory(dir, ec)) {
        why = dir.string() + " is not a folder";
    } else {
        for (const char* part : {"Configs", "Levels", "Localization"})
            if (!std::filesystem::is_directory(dir / part, ec)) {
                why = dir.string() + " is not the game's resource folder: it has no " + part + " folder";
                break;
            }
    }
    if (why.empty()) return true;
    if (error) *error = why;
    return false;
}

namespace {

// The skin the month rule gives the pass cycle's window under the present switches.
template <class Text>
void PrintPassSkin(const UserEventCycleSnapshot& snapshot, const Text& text) {
    const MasterPassConfigManagement* passes = MasterPassConfigManagement::Instance();
    const int32_t skin = passes ? passes->GetEventIdByDateTime(snapshot.cycleStartLocal, snapshot.cycleEndLocal) : -1;
    Print(fmt::format("pass skin: {} ({}) window {}..{}", skin,
                      skin < 0 ? std::string("no pass switch on") : MasterPassService::GetPassNameEnglish(skin),
                      text(snapshot.cycleStartLocal), text(snapshot.cycleEndLocal)));
}

// The Nightmare event's line of the `events` command: its phase on the event clock, its window, the
// source that clock took, and the time left to the end in hours.
void PrintNightmareEvent() {
    const std::string head = fmt::format("event {}: ", DizivUdedaruveService::EventId);
    if (!DizivUdedaruveService::IsEnabled()) {
        Print(head + "disabled");
        return;
    }
    DizivUdedaruveTimeProvider::Source source;
    const platform::DateTime now = DizivUdedaruveTimeProvider::NowUtc(source);
    const char* clock = source == DizivUdedaruveTimeProvider::Source::Trusted  ? "trusted"
                        : source == DizivUdedaruveTimeProvider::Source::Server ? "server"
                                                                               : "device";
    const char* phase = ToString(DizivUdedaruveService::GetPhaseAt(now));
    platform::DateTime start, end;
    if (!DizivUdedaruveService::TryGetWindowUtc(start, end)) {
        Print(fmt::format("{}phase {}, no window, clock {}", head, phase, clock));
        return;
    }
    // Whole hours, a started hour counted: the boot itself runs a few seconds of the clock, and a
    // countdown that still has time left never reads 0h.
    const platform::TimeSpan left = end > now ? end - now : platform::TimeSpan::Zero();
    const int64_t hours = (left.Ticks() + platform::TimeSpan::TicksPerHour - 1) / platform::TimeSpan::TicksPerHour;
    const auto utc = [](platform::DateTime value) { return value.ToString("yyyy-MM-dd'T'HH:mm:ss'Z'"); };
    Print(fmt::format("{}phase {}, window {}..{}, clock {}, remaining {}d {}h", head, phase, utc(start), utc(end),
                      clock, hours / 24, hours % 24));
}

// The `events` command's lines: each configured event in the database's order, a duplicate id
// where the manager registered it (its later entry).
void PrintEvents() {
    EventCycleManager* cycles = EventCycleManager::Instance();
    EventCycleDatabaseSO* database = cycles ? cycles->database.Get() : nullptr;
    if (!database) {
        Print("events: no event cycle manager or database");
        PrintNightmareEvent();
        return;
    }
    const auto text = [](platform::DateTime value) { return value.ToString("yyyy-MM-dd HH:mm:ss"); };
    // Whole seconds: the fraction is only how far into its frame the boot stopped.
    const auto seconds = [](platform::TimeSpan span) {
        return platform::TimeSpan::FromTicks(span.Ticks() - span.Ticks() % platform::TimeSpan::TicksPerSecond);
    };
    for (const auto& config : database->events) {
        if (!config || cycles->FindConfig(config->eventId) != config) continue;
        UserEventCycleSnapshot snapshot;
        if (!cycles->GetSnapshot(config->eventId, snapshot)) continue;
        Print(fmt::format("event {} {}: joined={} window={}..{} active={} remaining={}", config->eventId,
                          config->schedule->KindName(), EventIndexStorage::HasJoined(config->eventId),
                          text(snapshot.cycleStartLocal), text(snapshot.cycleEndLocal), snapshot.isActiveNow,
                          seconds(snapshot.remainingTime).ToString()));
        if (config->eventId == MasterPassService::EventId) PrintPassSkin(snapshot, text);
    }
    PrintNightmareEvent();
}

}  // namespace

int RunHost(const HostOptions& options) {
    Frames();  // listening before the first frame shows
    // The engine log stays on, so the host sees the home flow's steps; the sink shows the rest.
    // --join's ids: the Nightmare event joins through its own service, every other id through the
    // cycle manager.
    std::vector<std::string> cycleJoins;
    bool nightmareJoin = false;
    for (const std::string& id : options.joinEvents) {
        if (id == DizivUdedaruveService::EventId)
            nightmareJoin = true;
        else
            cycleJoins.push_back(id);
    }
    auto sink = std::make_shared<HostLogSink>(options.logLevel, options.logEnabled, !cycleJoins.empty());
    platform::Debug::AddSink(sink);
    platform::Debug::SetLogEnabled(true);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // The script first: a file that is no script is a bad argument, refused before the save is
    // touched. Bad lines are reported and skipped; the rest plays.
    std::optional<platform::TouchScript> script;
    if (!options.touches.empty()) {
        std::vector<platform::TouchScriptError> errors;
        script = platform::TouchScript::Load(options.touches, &errors);
        for (auto& e : errors) {
            if (e.line == 0) {
                Print("tanglory: --touches: " + e.message);
                platform::Debug::RemoveSink(sink);
                return 2;
            }
            Print("tanglory: " + options.touches.string() + ":" + std::to_string(e.line) + ": " + e.message);
        }
    }

    // The resource folder the game reads, the same for the engine and every table it loads.
    std::filesystem::path resources = options.resources;
    std::string resourceError;
    if (resources.empty()) resources = platform::Resources::DefaultRoot();
    if (resources.empty() || !IsResourceDir(resources, &resourceError)) {
        Print("tanglory: " +
              (resources.empty() ? std::string("no resource folder beside the binary (resources, or "
                                               "../share/tanglory/resources)")
                                 : resourceError) +
              "; give one with --resources DIR");
        platform::Debug::RemoveSink(sink);
        return 1;
    }
    platform::Debug::Log("resources: " + resources.string());
    // A product the store does not sell is a bad argument, refused before the save is touched.
    if (options.buyProduct) {
        std::string why;
        if (!IsSoldProduct(resources, *options.buyProduct, &why)) {
            Print("tanglory: buy: " + why);
            platform::Debug::RemoveSink(sink);
            return 2;
        }
    }

    // The window before the save is touched: without a display or a GL context the run ends
    // with one line and exit 1, and nothing else happened.
    std::unique_ptr<platform::window::Window> window;
    std::unique_ptr<platform::window::FrameRenderer> frameRenderer;
    if (options.window || !options.screenshot.empty()) {
        platform::window::WindowOptions windowOptions;
        windowOptions.width = options.windowWidth;
        windowOptions.height = options.windowHeight;
        windowOptions.hidden = !options.window;
        std::string windowError;
        window = platform::window::Window::Open(windowOptions, &windowError);
        if (window) {
            frameRenderer = std::make_unique<platform::window::FrameRenderer>();
            const std::filesystem::path font = options.font.empty() ? TANGLORY_DEFAULT_FONT : options.font;
            if (!frameRenderer->Init(font, &windowError)) {
                frameRenderer.reset();  // its GL objects go before the context
                window.reset();
            }
        }
        if (!window) {
            Print("tanglory: " + windowError);
            platform::Debug::RemoveSink(sink);
            return 1;
        }
    }
    // A person playing in the window: no automatic player, and no bound but the one asked for.
    const bool interactive = options.window && !options.autoPlay;
    const bool realTime = options.realTime || options.window;

    platform::EngineOptions engineOptions;
    engineOptions.resourceDir = resources;
    engineOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    engineOptions.realTime = realTime;
    engineOptions.version = TANGLORY_VERSION;
    // The host holds the data directory's lock below, so the store may keep its file to itself.
    engineOptions.exclusiveStore = true;
    // One game per data directory: a second one would overwrite the first one's progress.
    platform::DataDirLock::Failure lockFailure;
    auto lock = platform::DataDirLock::Acquire(engineOptions.dataDir, &lockFailure);
    if (!lock) {
        Print("tanglory: " + lockFailure.message);
        platform::Debug::RemoveSink(sink);
        return 1;
    }
    // The cloud of this run, before any service keeps its state there; the default again afterwards.
    struct CloudDirectory {
        explicit CloudDirectory(const std::filesystem::path& dir) {
            if (!dir.empty()) platform::EmbeddedCloud::SetDirectory(dir);
        }
        ~CloudDirectory() { platform::EmbeddedCloud::SetDirectory(std::nullopt); }
    } cloudDirectory(options.cloudDir);
    // The tap that opens this launch lands on what the phone has scheduled, before the game asks.
    if (options.openNotification) {
        std::string why;
        if (!OpenNotificationOnLaunch(engineOptions.dataDir, *options.openNotification, &why)) {
            Print("tanglory: --open-notification: " + why);
            platform::Debug::RemoveSink(sink);
            return 2;
        }
    }
    // The phone's notification permission, as given or as the last launch left it.
    PermissionLaunch permission(engineOptions.dataDir, options.permission, options.permissionAnswer);
    // Fixed steps: the device clocks follow game time from the start instant.
    if (!realTime)
        engineOptions.clockStart = options.startTime.value_or(platform::DeviceClock::UtcNow());
    // The device's zone and network for the whole run, back as they were afterwards.
    std::optional<platform::ScopedLocalTimeZone> zone;
    if (options.timeZone) zone.emplace(*options.timeZone);
    const platform::NetworkReachability reachability = platform::Network::Reachability();
    if (options.offline) platform::Network::SetReachability(platform::NetworkReachability::NotReachable);

    // Whether the last flush of the save (the one at exit included) reached the disk.
    bool saved = true;
    std::string saveError;

    int exitCode = 0;
    {
        platform::Engine engine(engineOptions);
        if (window) {
            window->input().ApplyScreen();
            const HostOptions::SafeAreaInsets& in = options.safeAreaInsets;
            if (in.left || in.top || in.right || in.bottom)
                window->input().SetSafeAreaInsets({in.left, in.top, in.right, in.bottom});
        }
        if (auto* store = engine.Store())
            store->SetFlushObserver([&saved, &saveError](bool ok, const std::string& error) {
                saved = ok;
                saveError = error;
            });
        if (options.seed) {
            platform::Random::InitState(*options.seed);
            // The identifiers the game makes (the leaderboard's installation, its attempt keys)
            // repeat with the run.
            platform::Guid::SeedForReplay(*options.seed);
        }
        if (options.transactionSeed) platform::Services::EmbeddedStore().SetTransactionIdSeed(*options.transactionSeed);
        // The game's own web endpoints are answered in process from the first frame on.
        platform::Services::EmbeddedGameOps().SetOffline(options.offline);
        // Nor does the cloud's document store answer a phone without network.
        if (options.offline) platform::Services::EmbeddedDocuments().SetOffline(true);
        // Before the game's first fetch, which writes the prices.
        if (!options.storeRegion.empty()) platform::Services::EmbeddedStore().SetRegion(options.storeRegion);
        // --trusted-now: the time server (the health answer the trusted time comes from) runs at
        // that instant while the device clock runs at its own.
        // Without it, a --join run has no time server's answer at all (the health answer carries no
        // readable time), so its events run on the device clock and the rollback stays out.
        if (options.trustedNow && engineOptions.clockStart)
            platform::Services::EmbeddedGameOps().SetTimeOffset(*options.trustedNow - *engineOptions.clockStart);
        else if (!cycleJoins.empty())
            platform::Services::EmbeddedGameOps().SetTimestampText("no time server in this run");
        if (options.conversionData) platform::Services::EmbeddedAttribution().SetConversionData(*options.conversionData);
        ApplyHostAdsOptions({options.adFill, options.consentGranted, options.seed});
        // The data directory's remote_values.json is the console: it holds what it changes, and every
        // other key answers the live answer's value or else the game's default, as a server holding the
        // whole table would. Offline, or with --remote-defaults, there is no live answer.
        const auto remoteDefaults = DefaultRemoteValues(resources);
        platform::Services::EmbeddedRemoteConfig().SetSourceBase(remoteDefaults);
        if (!options.offline && !options.remoteDefaults) {
            std::vector<std::filesystem::path> answer{resources / "RemoteConfig" / "live.json"};
            if (!options.remoteGroupFile.empty()) answer.push_back(resources / "RemoteConfig" / options.remoteGroupFile);
            platform::Services::EmbeddedRemoteConfig().SetBaseValuesFiles(std::move(answer));
        }
        if (!options.remoteValues.empty())
            platform::Services::EmbeddedRemoteConfig().SetSourceOverrides(options.remoteValues, remoteDefaults);
        if (!engine.Store()) {
            Print("tanglory: cannot open the save in " + engineOptions.dataDir.string());
            exitCode = 1;
        } else {
            // The boot's first scene change: the first scene after the entry scene.
            std::optional<double> sceneReachedAt;
            BootWatch watch;
            // A devtool run speaks to the leaderboard its test accounts go to; the game's own
            // address is given back when the run ends (the host may run again in this process).
            const std::string releaseLeaderboard = NetSettings::LeaderboardBaseUrl();
            const bool devtoolLeaderboard = options.devtool && !DevToolLeaderboardBaseUrl().empty();
            if (devtoolLeaderboard) NetSettings::SetLeaderboardBaseUrl(DevToolLeaderboardBaseUrl());
            struct LeaderboardAddressBack {
                bool restore;
                std::string address;
                ~LeaderboardAddressBack() {
                    if (restore) NetSettings::SetLeaderboardBaseUrl(address);
                }
            } leaderboardAddressBack{devtoolLeaderboard, releaseLeaderboard};
            // The game's servers keep the time server's clock, as a real service keeps true time
            // whatever the phone's says: how far it runs ahead of the device clock.
            const int64_t serviceOffsetMs =
                options.trustedNow && engineOptions.clockStart
                    ? int64_t((*options.trustedNow - *engineOptions.clockStart).TotalMilliseconds())
                    : 0;
            // The leaderboard service answers from the first frame on; its key never shows.
            LeaderboardHost leaderboard(engineOptions.dataDir, options.offline,
                                        options.seed ? std::optional<uint64_t>(*options.seed) : std::nullopt,
                                        serviceOffsetMs, options.leaderboardLoadSeed);
            // simulate's sessions: the gift-code service's stand-in answers the claims, on the time
            // server's clock. Offline the game still has its settings, but no claim reaches it.
            std::optional<GiftCodeStandIn> giftCodes;
            if (options.giftCodeService)
                giftCodes.emplace(*options.giftCodeService, serviceOffsetMs / 1000, !options.offline);
            // The network lost part-way (networkLostAfterLevels): every server the phone reaches goes
            // out of reach at once, as a train enters a tunnel; the engine's services go with the
            // engine, and the reachability is put back as the run found it.
            bool networkLost = false;
            int giftCodesAnsweredBefore = 0;
            auto loseNetwork = [&] {
                networkLost = true;
                platform::Network::SetReachability(platform::NetworkReachability::NotReachable);
                platform::Services::EmbeddedGameOps().SetOffline(true);
                platform::Services::EmbeddedDocuments().SetOffline(true);
                platform::Services::EmbeddedRemoteConfig().Script().FailAlways("no network", "Fetch");
                leaderboard.LoseNetwork();
                if (giftCodes) {
                    giftCodesAnsweredBefore = giftCodes->Answered();
                    giftCodes->LoseNetwork();
                }
                Print(fmt::format("network: lost after level {}", *options.networkLostAfterLevels));
            };
            JoinWatch joins(cycleJoins, !cycleJoins.empty() || options.trustedNow.has_value());
            GameWatch game(sceneReachedAt);
            AdsLines ads;
            AudioAdsLines audioAds;
            CampaignSegmentWatch segment;
            CoinGrant coins(options.coins);
            AdGrants adGrants(options.rvTickets, options.noAdsMinutes);
            LevelGrant level(options.level);
            BoosterGrant boosters(options.boosters);
            // Every purchase the game handles in this run, bought now or delivered from an earlier run.
            PurchaseLines purchases;
            HalloweenOfferLines halloweenOffer;  // after the purchase lines: its lines follow theirs
            // The reward presentation and the VIP pass, in every run; the runs that go on at "Home"
            // tap the presentation away as a player does (the home flow waits for it).
            const bool goesHome = options.buyProduct || options.playLevels || options.redeemCode || options.account ||
                                  options.shop || options.offers || options.devtool;
            SuccessPopupLines successPopups(goesHome && !interactive);
            VipPassLines vipPass;
            std::optional<BuySession> buy;
            if (options.buyProduct) buy.emplace(*options.buyProduct, options.storeAnswer, purchases, successPopups);
            // Every cloud sync of a signed-in player in this run, and an `account` run's taps.
            CloudLines clouds;
            std::optional<AccountSession> account;
            if (options.account) account.emplace(*options.account, options.accountProvider, clouds);
            std::optional<RedeemSession> redeem;
            if (options.redeemCode) redeem.emplace(*options.redeemCode);
            std::optional<ShopSession> shop;
            if (options.shop) shop.emplace(options.shopPopup);
            std::optional<OffersSession> offers;
            if (options.offers) offers.emplace(options.offersTap);
            std::optional<DevToolSession> devtool;
            if (options.devtool) devtool.emplace(*options.devtool);
            OfferPopupLines offerPopups(goesHome && !interactive && !options.playLevels);
            FeedbackLines feedback(options.feedback);
            PurchaseBonusLines purchaseBonus;
            WinStreakLines winStreak;
            WinStreakRingLines winStreakRing;
            MasterPassStartWatch passStart;
            ChestDropLines chestDrop;
            CardPackLines cardPacks;
            CardEarnedLines cardsEarned;
            StampCardLines stampCard;
            LevelKitLines levelKits;
            CardTreasuresLines cardTreasures(options.cardAlbum);
            AnniversaryLines anniversary;
            AnniversarySessionLines anniversarySession;
            TokenBarLines tokenBar;
            UmbrellaLines umbrella;
            StreakAssistLines streakAssist;
            NightmareLines nightmare(nightmareJoin);
            NightmareScreenLines nightmareScreens;
            PickYourPoisonLines pickYourPoison;
            SwampQuestLines swampQuest;
            std::optional<PlaySession> play;
            std::optional<PlaySummary> playSummary;
            if (options.playLevels && !interactive) {
                play.emplace(*options.playLevels, !options.remoteValues.empty(),
                             !options.boosters.empty() || options.playUsesBoosters, successPopups,
                             options.playStoreAnswer, purchases, options.rewarded, options.playBuysHomeOffers,
                             options.playBuysAnyOffer);
                play->SetSpending(options.playSpending);
                if (options.visits) play->SetVisits(*options.visits);
                if (options.background) play->SetBackground(*options.background);
                if (options.newPhoneRestore) play->SetNewPhoneRestore();
                if (options.deleteSaveCloseOnce) play->SetDeleteSave(*options.deleteSaveCloseOnce);
                play->SetLoseLevels(options.loseLevels);
                play->SetSwampRaceLevels(options.swampRaceLevels);
                play->SetSettingsQuits(options.settingsQuits);
                play->SetLockedBoxTaps(options.lockedBoxTaps);
                if (options.bannerSwipe) play->SetBannerSwipe(*options.bannerSwipe);
                play->SetTooltipLooks(options.chestTooltip, options.dishTooltip);
                playSummary.emplace();
            }
            platform::SceneManager::sceneLoaded().Add([&](platform::Scene scene, platform::LoadSceneMode) {
                if (!play) {
                    watch.Poll();  // a phase reached in the frame that loads the scene prints first
                    Print("[scene] " + scene.name);
                } else {
                    play->SceneLoaded(scene.name);
                }
                if (buy) buy->SceneLoaded(scene.name);
                if (account) account->SceneLoaded(scene.name);
                if (redeem) redeem->SceneLoaded(scene.name);
                if (shop) shop->SceneLoaded(scene.name);
                if (offers) offers->SceneLoaded(scene.name);
                if (devtool) devtool->SceneLoaded(scene.name);
                if (!sceneReachedAt && scene.name != GameScenes::EntryScene)
                    sceneReachedAt = platform::Time::unscaledTimeAsDouble();
            });
            if (options.observer) options.observer->Started();
            GameSceneOptions sceneOptions;
            sceneOptions.enableDebug = true;
            GameScenes::Register(sceneOptions);
            platform::SceneManager::LoadScene(GameScenes::EntryScene);
            std::unique_ptr<platform::TouchScriptPlayer> touches;
            if (script) touches = std::make_unique<platform::TouchScriptPlayer>(std::move(*script));

            // What the host prints after each frame, in boot and play alike.
            auto observeFrame = [&] {
                // The service follows the event's id and window as the remote configuration sets them.
                leaderboard.Poll();
                // First: a grant's line follows the grant's own, before what the grant opens.
                cardsEarned.Poll();
                stampCard.Poll();
                joins.Poll();
                passStart.Poll();
                game.Poll();
                ads.Poll();
                audioAds.Poll();
                successPopups.Poll();
                vipPass.Poll();
                // Before the offer lines: those may close the card pack's popup the frame it shows.
                cardPacks.Poll();
                offerPopups.Poll();
                purchaseBonus.Poll();
                levelKits.Poll();
                cardTreasures.Poll();
                anniversary.Poll();
                anniversarySession.Poll();
                tokenBar.Poll();
                halloweenOffer.Poll();
                streakAssist.Poll();
                winStreakRing.Poll();
                pickYourPoison.Poll();
                swampQuest.Poll();
                nightmareScreens.Poll();
                feedback.Poll();
                level.Poll();
                // After the level grant: the Nightmare join goes by the player's level.
                nightmare.Poll();
                permission.Poll();
                if (options.observer) options.observer->Frame();
                if (play) {
                    coins.Poll();
                    boosters.Poll();
                    adGrants.Poll();
                    if (options.networkLostAfterLevels && !networkLost && !options.offline &&
                        play->Played() >= *options.networkLostAfterLevels)
                        loseNetwork();
                    play->Poll();
                } else {
                    watch.Poll();  // a boot's phase line comes before the stock it allowed
                    segment.Poll();
                    coins.Poll();
                    boosters.Poll();
                    adGrants.Poll();
                    if (buy) buy->Poll();
                    if (account) account->Poll();
                    if (redeem) redeem->Poll();
                    if (shop) shop->Poll();
                    if (offers) offers->Poll();
                    if (devtool) devtool->Poll();
                }
            };

            // Bounded by the caller's frames or seconds; otherwise until the settle time after the
            // first scene change (or the end of the levels to play). The boot bound limits only the
            // way to the first scene: a settle time past it is what the caller asked for. A play run
            // has its own bounds per level.
            const bool bounded = options.frames || options.seconds;
            int maxFrames = options.frames.value_or(-1);
            double maxSeconds = options.seconds.value_or(bounded || interactive ? -1.0 : kBootBoundSeconds);
            auto start = std::chrono::steady_clock::now();
            bool framesDrawn = false;
            // The caller's own frame or time bound the run ended at ("20 frames", "5 s"); none otherwise.
            std::string boundReached;
            for (int frame = 0; !g_stop && !platform::Application::quitRequested(); ++frame) {
                if (maxFrames >= 0 && frame >= maxFrames) {
                    boundReached = fmt::format("{} frames", maxFrames);
                    break;
                }
                // Closing the window stops the run as Ctrl-C does: the save is flushed on the way out.
                if (window && !window->PumpEvents()) break;
                double now = platform::Time::unscaledTimeAsDouble();
                if (play && play->Done()) break;
                if (buy && buy->Done()) break;
                if (account && account->Done()) break;
                if (redeem && redeem->Done()) break;
                if (shop && shop->Done()) break;
                if (offers && offers->Done()) break;
                // With a screenshot the run goes on to its bound, so the picture shows what the
                // presses left (a booster's marks, an effect) after the page was read.
                if (devtool && devtool->Done() && (options.screenshot.empty() || devtool->Failed())) break;
                // A boot whose level cannot load went back to a scene, but the game is broken: the
                // reason, at once (a play run reports it as its failure).
                if (!play && !GameManager::lastLevelLoadFailure.empty()) {
                    Print("tanglory: a level cannot be loaded: " + GameManager::lastLevelLoadFailure);
                    exitCode = 1;
                    break;
                }
                if (maxSeconds >= 0 && now >= maxSeconds - 1e-9 && !(!bounded && sceneReachedAt)) {
                    if (!bounded && !sceneReachedAt) {
                        Print("tanglory: the boot reached no scene" + Within(kBootBoundSeconds));
                        exitCode = 1;
                    }
                    if (bounded) boundReached = fmt::format("{:g} s", maxSeconds);
                    break;
                }
                if (!play && !buy && !account && !redeem && !shop && !offers && !devtool && !bounded && !interactive && sceneReachedAt &&
                    now - *sceneReachedAt >= options.afterSceneSeconds - 1e-9)
                    break;
                // A wait for a heart has nothing to show: larger fixed steps let the half hour pass.
                if (!realTime && play && play->WaitingForHeart())
                    engine.Tick(play->HeartWaitStep());
                else
                    engine.Tick();
                observeFrame();
                if (window) {
                    window->BindFramebuffer();
                    frameRenderer->Draw(window->width(), window->height());
                    window->Present();
                    framesDrawn = true;
                }
                if (realTime) {
                    int fps = platform::Application::targetFrameRate();
                    auto next =
                        start + std::chrono::duration<double>((frame + 1) / double(fps > 0 ? fps : 60));
                    std::this_thread::sleep_until(next);
                }
            }
            if (options.listEvents && exitCode == 0) PrintEvents();
            if (options.listCards && options.walkAlbum && exitCode == 0) WalkAlbum(engine);
            if (options.listCards && exitCode == 0) PrintCards();
            if (play && play->Failed()) exitCode = 1;
            if (buy && buy->Failed()) exitCode = 1;
            if (account && account->Failed()) exitCode = 1;
            if (redeem && redeem->Failed()) exitCode = 1;
            if (shop && shop->Failed()) exitCode = 1;
            if (offers && offers->Failed()) exitCode = 1;
            if (devtool && devtool->Failed()) exitCode = 1;
            bool screenshotWritten = false;
            if (window && !options.screenshot.empty()) {
                // A run of no frames still shows the scene as it stands, not an undefined buffer.
                if (!framesDrawn) {
                    window->BindFramebuffer();
                    frameRenderer->Draw(window->width(), window->height());
                    window->Present();
                }
                std::string pngError;
                if (platform::window::WritePng(options.screenshot, window->width(), window->height(),
                                               window->ReadPixels(), &pngError)) {
                    Print("screenshot: " + options.screenshot.string());
                    screenshotWritten = true;
                } else {
                    Print("tanglory: --screenshot: " + pngError);
                    exitCode = 1;
                }
            }
            if (play && !play->Done() && exitCode == 0) {
                // A screenshot's frame or time bound is what was asked: the levels it left are no fault.
                if (screenshotWritten && !boundReached.empty()) {
                    Print(fmt::format("play: stopped after {} as asked, {} of {} levels played", boundReached,
                                      play->Played(), play->Levels()));
                } else {
                    Print("tanglory: stopped before the levels were played");
                    exitCode = 1;
                }
            }
            if (buy && !buy->Done() && exitCode == 0) {
                Print("tanglory: stopped before the purchase was answered");
                exitCode = 1;
            }
            if (account && !account->Done() && exitCode == 0) {
                Print("tanglory: stopped before the account's answer");
                exitCode = 1;
            }
            if (redeem && !redeem->Done() && exitCode == 0) {
                Print("tanglory: stopped before the gift code's answer");
                exitCode = 1;
            }
            if (shop && !shop->Done() && exitCode == 0) {
                Print("tanglory: stopped before the shop page was read");
                exitCode = 1;
            }
            if (offers && !offers->Done() && exitCode == 0) {
                Print("tanglory: stopped before the offers were read");
                exitCode = 1;
            }
            // The presses are the command's whole job: a bound that ends the run before the page
            // was read is a failure, screenshot or not.
            if (devtool && !devtool->Done() && exitCode == 0) {
                Print("tanglory: stopped before the developer overlay's page was read");
                exitCode = 1;
            }
            if (playSummary) playSummary->Report(*play);
            if (options.observer && (options.offline || networkLost))
                options.observer->Unreached(leaderboard.Unreached(), giftCodes ? giftCodes->Unreached() : 0,
                                            giftCodes ? giftCodes->Answered() - giftCodesAnsweredBefore : 0);
            if (options.observer && options.leaderboardLoadSeed)
                options.observer->LeaderboardRefused(leaderboard.RefusedBusy(), leaderboard.RefusedRateLimited());
            if (options.observer) {
                // Where a stopped run stood: the popup on top, else the play step.
                std::string where = Frames().TopName();
                if (where.empty() && play) where = std::string(play->Step());
                options.observer->Ending(exitCode != 0, where);
            }
            engine.Quit();
            if (options.observer) {
                std::string why;
                if (auto scheduled = platform::EmbeddedNotificationScheduler::Peek(engineOptions.dataDir, &why))
                    options.observer->Scheduled(*scheduled);
                else
                    Print("tanglory: " + why);
            }
        }
        if (options.conversionData) platform::Services::EmbeddedAttribution().SetConversionData(std::nullopt);
        ResetHostAdsOptions();
        if (options.trustedNow) platform::Services::EmbeddedGameOps().SetTimeOffset(platform::TimeSpan::Zero());
        if (!options.trustedNow && !cycleJoins.empty())
            platform::Services::EmbeddedGameOps().SetTimestampText(std::nullopt);
    }
    if (!saved) {
        Print("tanglory: progress could not be saved in " + engineOptions.dataDir.string() + ": " + saveError);
        exitCode = 1;
    }
    frameRenderer.reset();  // its GL objects go while the window's context is there
    window.reset();
    platform::Network::SetReachability(reachability);
    platform::Debug::RemoveSink(sink);
    return exitCode;
}

}  // namespace tanglory
