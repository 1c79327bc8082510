/*
 * Runs the daily reward week: choosing a day, claiming today plainly or doubled by an
 * advertisement, and recovering a missed day. Every change on screen goes through RefreshState,
 * which reads GameData, lets the resolver decide and hands the result to ApplyState. All grants go
 * through Claim, which records the day before giving the rewards. Advertisement answers arrive
 * later, so each is matched to its request number and the day is checked again before Claim runs.
 * Init must run for each opening, as it reloads the week and resets the close and advertisement
 * flags. The builders at the end create the reward cell and the popup templates.
 */
#include "level_flow/daily/DailyPopup.h"

#include <string>
#include <utility>

#include "ads/RuzIRE.h"
#include "ads/rules/RvTicketSkipLabel.h"
#include "analytics/Metricove.h"
#include "framework/events/GameConst.h"
#include "level_flow/daily/DailyRewardConfigParser.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ClickOnceButton.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// The feature data may be absent, so callers test the pointer.
FeatureData* DailyFeature() {
    return Metricove::Data().GetFeatureData(FeatureType::daily_reward);
}

// Used only for the error in CollectReward. Coins, HeartTime and the three boosters have no case
// here because they are granted there and never reach the message.
const char* RewardTypeName(Reward::Type type) {
    switch (type) {
        case Reward::Type::NoAd:
            return "NoAd";
        case Reward::Type::Event:
            return "Event";
        case Reward::Type::HeartBonus:
            return "HeartBonus";
        case Reward::Type::Avatar:
            return "Avatar";
        case Reward::Type::AddBoxTime:
            return "AddBoxTime";
        case Reward::Type::DoubleToken:
            return "DoubleToken";
        case Reward::Type::Star:
            return "Star";
        case Reward::Type::Badge:
            return "Badge";
        case Reward::Type::Frame:
            return "Frame";
        case Reward::Type::NoAdTime:
            return "NoAdTime";
        case Reward::Type::RvTicket:
            return "RvTicket";
        case Reward::Type::NightmareDoubleToken:
            return "NightmareDoubleToken";
        case Reward::Type::Unknown:
            return "Unknown";
        default:
            return "CardPack";
    }
}

}  // namespace

void DailyPopup::Awake() {
    // Both buttons that lead to a rewarded advertisement get the ticket label.
    RvTicketSkipLabel::Attach(btnClaimAds.Get());
    RvTicketSkipLabel::Attach(btnRecover.Get());
    if (btnClose) btnClose->onClick.AddListener(this, &DailyPopup::OnClose);
    if (btnClaim) btnClaim->onClick.AddListener(this, &DailyPopup::OnClickBtnClaim);
    if (btnClaimAds) btnClaimAds->onClick.AddListener(this, &DailyPopup::OnClickBtnClaimAds);
    if (btnRecover) btnRecover->onClick.AddListener(this, &DailyPopup::OnRecover);
}

void DailyPopup::OnEnable() {
    // Listens only while enabled. A day change that happens while the popup is hidden is picked up
    // by the refresh in the next Init.
    platform::Bus::Subscribe<GameEvent>(this);
}

void DailyPopup::OnDisable() {
    platform::Bus::Unsubscribe<GameEvent>(this);
}

void DailyPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // Raised before the push, so an event that reads the feature data finds this opening counted.
    if (FeatureData* feature = DailyFeature()) feature->IncreaseOpenIndex();
    Metricove::PushFeatureOpen(FeatureType::daily_reward);
}

void DailyPopup::React(const GameEvent& message) {
    // A day change re-evaluates the cells and the bottom area but does not reload the week's
    // rewards. The -1 means that no particular day was asked for.
    if (message == GameEvent::DayChanged) RefreshState(DailyRewardPopupRefreshReason::DayChanged, -1);
}

void DailyPopup::Init(std::function<void()> onClose) {
    // Runs before RefreshState below, so any change it makes to the current day is already in what
    // the popup shows.
    if (GameData* data = GameData::Instance()) data->CheckIncreaseDailyDay();
    _isClicked = false;
    // An advertisement still due from an earlier opening belongs to it.
    adAnswered_ = true;
    // Replaces the callback of an earlier opening; one that has not run by now is dropped.
    _onClose = std::move(onClose);
    RefreshDailyRewardConfig();
    RefreshState(DailyRewardPopupRefreshReason::InitialOpen, -1);
}

void DailyPopup::RefreshDailyRewardConfig() {
    const DailyRewardConfig* asset = config.Get();
    // The configured JSON and the asset's days are both offered to the parser; without an asset
    // the second source is null.
    _days =
        DailyRewardConfigParser::Resolve(Configs::DAILY_REWARD_CONFIG_JSON(), asset ? &asset->days : nullptr);
    // With 5 days for 7 cells, the cells at index 5 and 6 get an empty day: they keep their number
    // and click but show no reward.
    if (_days.size() < listDailyItem.size())
        platform::Debug::LogError("DailyPopup: " + std::to_string(_days.size()) + " days for " +
                                  std::to_string(listDailyItem.size()) + " cells; the rest show no reward");
    // The cells keep this callback, so it holds the popup by Ref and tests it before use.
    platform::Ref<DailyPopup> self(this);
    static const DailyRewardDay empty;
    for (size_t i = 0; i < listDailyItem.size(); ++i) {
        DailyItem* cell = listDailyItem[i].Get();
        if (!cell) continue;
        cell->Init(i < _days.size() ? _days[i] : empty, static_cast<int32_t>(i), [self](int32_t index) {
            if (DailyPopup* popup = self.Get()) popup->OnDayClicked(index);
        });
    }
}

void DailyPopup::RefreshLocalData() {
    const GameData* data = GameData::Instance();
    // Without game data the popup acts as on the first day with nothing claimed.
    _todayIndex = data ? data->CurrentDailyDay() : 0;
    _claimedDays = data ? data->ClaimedDays() : std::vector<int32_t>{};
}

// The one way from stored data to the screen. The reason tells the resolver what prompted the
// refresh, and requestedDay is a day index only when the player tapped a cell, otherwise -1.
void DailyPopup::RefreshState(DailyRewardPopupRefreshReason reason, int32_t requestedDay) {
    RefreshLocalData();
    DailyRewardPopupStateInput input;
    input.TodayIndex = _todayIndex;
    // Counts cells, not configured days, so the resolver gives a state to cells without rewards as
    // well.
    input.DayCount = static_cast<int32_t>(listDailyItem.size());
    // Points at the member filled just above, so the list must not change until Resolve returns.
    input.ClaimedDays = &_claimedDays;
    // Whether an advertisement can be offered is asked anew at each refresh, separately for each
    // placement, so recovering and doubling can be available independently.
    input.CanRecoverMissedDay = Configs::CanShowRewarded(RecoverPlacement);
    input.CanClaimAds = Configs::CanShowRewarded(MultiDailyPlacement);
    input.Reason = reason;
    input.RequestedDay = requestedDay;
    // The present selection goes in and the resolver's answer comes back through ApplyState, so
    // the resolver decides whether a selected missed day stays selected.
    input.CurrentSelectedMissedDay = _selectedMissedDay;
    ApplyState(DailyRewardPopupStateResolver::Resolve(input));
}

void DailyPopup::ApplyState(const DailyRewardPopupState& state) {
    // OnRecover reads this later, so the day it recovers is the one last shown as selected.
    _selectedMissedDay = state.SelectedMissedDay;
    bottomMode_ = state.BottomMode;
    // Stops at the shorter of the two lists.
    for (size_t i = 0; i < listDailyItem.size() && i < state.DayStates.size(); ++i) {
        DailyItem* cell = listDailyItem[i].Get();
        if (!cell) continue;
        const DailyRewardDayViewState& day = state.DayStates[i];
        // SetStateData only stores the flags; the RefreshUI after it makes them visible.
        cell->SetStateData(day.IsToday, day.IsClaimed, day.IsMissed, day.IsMissedSelected);
        cell->RefreshUI();
    }
    SetActive(rewardsAdsBtn, state.ShowClaimAds);
    // All three containers are compared with the same mode, so at most one is visible. The
    // doubling button is switched separately because it sits inside the claim area and can be
    // missing while the plain claim stays.
    SetActive(claimContainer, state.BottomMode == DailyRewardPopupBottomMode::ClaimToday);
    SetActive(recoverContainer, state.BottomMode == DailyRewardPopupBottomMode::RecoverMissed);
    SetActive(comebackContainer, state.BottomMode == DailyRewardPopupBottomMode::Comeback);
}

// Answers nullptr for an index outside the week, including -1. The pointer leads into _days and is
// invalid once RefreshDailyRewardConfig replaces the list.
const DailyRewardDay* DailyPopup::DayAt(int32_t dayIndex) const {
    if (dayIndex < 0 || static_cast<size_t>(dayIndex) >= _days.size()) return nullptr;
    return &_days[static_cast<size_t>(dayIndex)];
}

void DailyPopup::OnClickBtnClaim() {
    GameData* data = GameData::Instance();
    if (!data) return;
    // Only the claim area offers this, and it goes as soon as today is claimed; a second call
    // (a double tap in the same frame) must not grant the day again.
    if (data->HasClaimedRewardToday()) {
        platform::Debug::LogWarning("DailyPopup: today is already claimed");
        RefreshState(DailyRewardPopupRefreshReason::AfterClaimToday, -1);
        return;
    }
    // The day comes from GameData at the moment of the tap, not from the cached _todayIndex, and
    // is granted at its single amount.
    Claim(AdClaim::Today, data->CurrentDailyDay(), 1, false, DailyRewardPopupRefreshReason::AfterClaimToday);
}

void DailyPopup::OnClickBtnClaimAds() {
    // Availability and the claim are checked again here, because either may have changed since the
    // refresh that showed the button.
    if (!Configs::CanShowRewarded(MultiDailyPlacement)) return;
    const GameData* data = GameData::Instance();
    if (!data || data->HasClaimedRewardToday()) return;
    RequestAdClaim(AdClaim::Today, data->CurrentDailyDay(), MultiDailyPlacement);
}

void DailyPopup::OnRecover() {
    // -1 means no missed day is selected.
    if (_selectedMissedDay == -1 || !Configs::CanShowRewarded(RecoverPlacement)) return;
    RequestAdClaim(AdClaim::Recover, _selectedMissedDay, RecoverPlacement);
}

void DailyPopup::RequestAdClaim(AdClaim kind, int32_t day, const char* placement) {
    // Each request gets a new number, which makes answers to earlier ones stale. With requests 4
    // and 5 sent, a late answer to 4 no longer matches.
    const uint64_t request = ++adRequest_;
    // Set before the advertisement is opened, so that an answer given during the call itself is
    // accepted.
    adAnswered_ = false;
    platform::Ref<DailyPopup> self(this);
    // The kind and day are fixed at the tap. By the time the answer comes the selection or the
    // calendar may differ, and OnAdClaimResult checks the day it was asked for.
    RuzIRE::OpenAdReward(placement, [self, kind, day, request](bool success) {
        if (DailyPopup* popup = self.Get()) popup->OnAdClaimResult(kind, day, request, success);
    });
}

void DailyPopup::OnAdClaimResult(AdClaim kind, int32_t day, uint64_t request, bool success) {
    // One answer per request, and only for the latest one of this opening.
    if (request != adRequest_ || adAnswered_) return;
    // Set before anything else happens, so a second answer to the same request stops at the test
    // above, even one reporting success after a failure.
    adAnswered_ = true;
    // A failed or abandoned advertisement changes nothing; the same button can start a new
    // request.
    if (!success) return;
    GameData* data = GameData::Instance();
    if (!data) return;
    // The day must still be open when the advertisement ends: the day may have been claimed, or
    // the calendar moved on, while it played.
    const bool stillOpen = kind == AdClaim::Today
                               ? data->CurrentDailyDay() == day && !data->HasClaimedRewardToday()
                               : DailyRewardPopupStateResolver::IsValidMissedDay(day, data->CurrentDailyDay(),
                                                                                 &data->ClaimedDays());
    if (!stillOpen) {
        platform::Debug::LogWarning("DailyPopup: day " + std::to_string(day) +
                                    " is no longer open to claim; the advertisement grants nothing");
        // Brings the cells and the bottom area in line with the day as it now stands.
        RefreshState(DailyRewardPopupRefreshReason::DayChanged, -1);
        return;
    }
    // An advertisement doubles today's rewards but only unlocks a missed day: 10 coins become 20
    // for today and stay 10 when recovered.
    if (kind == AdClaim::Today)
        Claim(kind, day, 2, true, DailyRewardPopupRefreshReason::AfterClaimToday);
    else
        Claim(kind, day, 1, true, DailyRewardPopupRefreshReason::AfterRecover);
}

// Shared end of every claim. Callers must have checked that the day is still open, since nothing
// here tests it again.
void DailyPopup::Claim(AdClaim kind, int32_t day, int32_t multiple, bool isReward,
                       DailyRewardPopupRefreshReason reason) {
    GameData* data = GameData::Instance();
    if (!data) return;
    LogMetricove(day);
    // Recorded before the grants: whatever a grant raises sees the day as claimed.
    if (kind == AdClaim::Today)
        data->ClaimToday();
    else
        data->ClaimReward(day);
    // A day without configured rewards is still recorded as claimed; there is just nothing to
    // grant.
    if (const DailyRewardDay* rewards = DayAt(day)) {
        // A copy: a grant may lead to a refresh of the week.
        const std::vector<Reward> list = rewards->rewards;
        for (const Reward& reward : list) CollectReward(reward, multiple, isReward, day);
    }
    // Checked against the cells and not against _days, because the two lists can differ in length.
    if (day >= 0 && static_cast<size_t>(day) < listDailyItem.size())
        if (DailyItem* cell = listDailyItem[static_cast<size_t>(day)].Get())
            cell->StartCollectEffect(multiple);
    // Follows the record and the grants, so the resolver sees the day as claimed, the cell changes
    // to its tick and the bottom area moves on.
    RefreshState(reason, -1);
    // Sent last, when the game data and this popup both show the finished claim.
    GameConst::InvokeCollectDaily({});
}

void DailyPopup::CollectReward(const Reward& reward, int32_t multiple, bool isReward, int32_t /*index*/) {
    GameData* data = GameData::Instance();
    if (!data) return;
    // Multiplied in 64 bits so the cap can work: 1,500,000,000 × 2 is 3,000,000,000 and is held at
    // 2,147,483,647 instead of wrapping to a negative amount.
    const int64_t product = static_cast<int64_t>(reward.amount) * multiple;
    const int32_t amount = product > INT32_MAX ? INT32_MAX : static_cast<int32_t>(product);
    // Only boosters are recorded with a reason that depends on the advertisement; coins and hearts
    // use "reward" in both cases.
    const std::string boosterReason = isReward ? "use_reward_ads" : "reward";
    switch (reward.type) {
        case Reward::Type::Coins:
            data->AddCoin(amount, "reward", GrantPlacement);
            break;
        case Reward::Type::HeartTime:
            data->AddInfiHeart(amount, "reward", GrantPlacement);
            break;
        case Reward::Type::AddSlot:
            data->AddCount(BoosterType::AddSlot, amount, boosterReason, GrantPlacement);
            break;
        case Reward::Type::Clean:
            data->AddCount(BoosterType::Clean, amount, boosterReason, GrantPlacement);
            break;
        case Reward::Type::MagicBox:
            data->AddCount(BoosterType::MagicBox, amount, boosterReason, GrantPlacement);
            break;
        // A type without a case above is logged and grants nothing, while the day's other rewards
        // go on. A new reward type needs its own case here before a week can contain it.
        default:
            platform::Debug::LogError(std::string(UnknownRewardError) + RewardTypeName(reward.type));
            break;
    }
}

void DailyPopup::LogMetricove(int32_t dayIndex) {
    // The action and stage are stored before the two pushes below, so events that read the feature
    // data find them in place.
    if (FeatureData* feature = DailyFeature()) {
        feature->SetFirstAction(FeatureAction::proceed);
        // Stages count from 1: day index 0 is stage 1 and index 6 is stage 7.
        feature->SetStage(dayIndex + 1);
    }
    Metricove::PushFeatureFirstShow(FeatureType::daily_reward);
    Metricove::PushFeatureStage(FeatureType::daily_reward);
}

void DailyPopup::OnDayClicked(int32_t index) {
    if (auto* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::button);
    platform::Debug::Log("On Day Clicked: " + std::to_string(index));
    // Any cell may be tapped, whatever its state. The index is only a request, and the resolver
    // decides whether it changes the selection.
    RefreshState(DailyRewardPopupRefreshReason::UserSelectedDay, index);
}

void DailyPopup::OnClose() {
    if (_isClicked) return;
    // Set before the callback, so a second tap while the popup is closing does nothing. Init
    // clears it for the next opening.
    _isClicked = true;
    // Taken out of the member before it runs, so one Init leads to at most one call and nothing
    // the callback captured stays held by the popup.
    std::function<void()> onClose = std::move(_onClose);
    _onClose = nullptr;
    if (onClose) onClose();
    if (FeatureData* feature = DailyFeature()) feature->SetFirstAction(FeatureAction::close);
    Metricove::PushFeatureFirstShow(FeatureType::daily_reward);
    Metricove::PushFeatureClose(FeatureType::daily_reward);
    Hide();
}

// ---- templates ----

namespace {

using platform::GameObject;
using Ui = UiTemplate;

// DailyItem creates these both for the cells of the week and for the copies that fly up on a
// claim. It looks for ResourcesItem on the created object itself, so the component has to be on
// the root.
void BuildRewardCell(GameObject& root) {
    auto* item = root.AddComponent<ResourcesItem>();
    // A chosen look: the week's booster rewards play their looping icons.
    item->playBoosterAnimation = true;
    GameObject* icon = Ui::Child(root, "Icon", {0, 20}, {90, 90});
    item->iconRectTransform = Ui::RectOf(*icon);
    item->iconImage = icon->AddComponent<platform::Image>();
    item->amountTextRectTransform =
        Ui::RectOf(Ui::TextChild(root, "TxtAmount", {0, -45}, {140, 50}, "")->gameObject());
}

DailyItem* BuildDayCell(GameObject& parent, int32_t index) {
    GameObject* root = Ui::Child(parent, "Day" + std::to_string(index + 1));
    auto* cell = root->AddComponent<DailyItem>();
    // The names of these children serve as paths in the layout part of BuildDailyPopup; renaming
    // one here means changing it there too.
    cell->normalState = Ui::Child(*root, "Normal");
    cell->todayState = Ui::Child(*root, "Today");
    cell->missedNotSelectedState = Ui::Child(*root, "Missed");
    cell->missedSelectedState = Ui::Child(*root, "MissedSelected");
    cell->button = Ui::ButtonChild(*root, "Button");
    cell->txtDayNormal = Ui::TextChild(*root, "TxtDay", {0, 95}, {220, 50}, "");
    GameObject* rewards = Ui::Child(*root, "Rewards");
    auto* layout = rewards->AddComponent<platform::HorizontalLayoutGroup>();
    // This becomes the spacing DailyItem remembers as the original and returns to, except on day 7
    // with three or more rewards.
    layout->SetSpacing(20.f);
    cell->rewardContainer = rewards;
    // Kept outside the rewards object, because RefreshUI hides one while it shows the other.
    cell->tickContainer = Ui::Child(*root, "Tick");
    return cell;
}

void BuildDailyPopup(GameObject& root) {
    // Hidden before the popup is added, so that its set-up runs on the first showing with every
    // field in place.
    root.SetActive(false);
    root.AddComponent<platform::CanvasGroup>();
    auto* popup = root.AddComponent<DailyPopup>();
    // Gives the parser a built-in week to work with besides the configured JSON.
    popup->config = DailyRewardConfig::CreateDefault();
    Ui::Child(root, "Panel");
    Ui::TextChild(root, "TxtTitle", {0, 0}, {700, 110}, "Daily reward");
    GameObject* week = Ui::Child(root, "Week");
    // Cells are appended in day order, because a cell's position in this list is the day index
    // used for its rewards, its state and its clicks.
    for (int32_t i = 0; i < DailyRewardConfigParser::DAY_COUNT; ++i)
        popup->listDailyItem.emplace_back(BuildDayCell(*week, i));

    GameObject* claim = Ui::Child(root, "Claim");
    popup->claimContainer = claim;
    popup->btnClaim = Ui::ButtonChild(*claim, "BtnClaim");
    Ui::TextChild(popup->btnClaim->gameObject(), "Label", {0, 0}, {240, 100}, "Claim");
    // Today's claim takes one press: the button goes inert at once and comes back each time the
    // claim area shows again.
    popup->btnClaim->gameObject().AddComponent<ClickOnceButton>()->uiButton = popup->btnClaim;
    // This button gets no ClickOnceButton: after a failed advertisement the claim area is still
    // showing, and the player can press it again.
    popup->btnClaimAds = Ui::ButtonChild(*claim, "BtnClaimAds");
    Ui::TextChild(popup->btnClaimAds->gameObject(), "Label", {0, 0}, {240, 100}, "Claim x2");
    // Points at the button's own object, so ApplyState can hide the doubled claim and leave the
    // plain one beside it.
    popup->rewardsAdsBtn = &popup->btnClaimAds->gameObject();

    GameObject* recover = Ui::Child(root, "Recover");
    popup->recoverContainer = recover;
    popup->btnRecover = Ui::ButtonChild(*recover, "BtnRecover");
    Ui::TextChild(popup->btnRecover->gameObject(), "Label", {0, 0}, {300, 100}, "Recover");

    GameObject* comeback = Ui::Child(root, "Comeback");
    popup->comebackContainer = comeback;
    Ui::TextChild(*comeback, "TxtComeback", {0, 0}, {700, 100}, "Come back tomorrow!");

    popup->btnClose = Ui::ButtonChild(root, "BtnClose");
    Ui::TextChild(popup->btnClose->gameObject(), "Label", {0, 0}, {100, 100}, "X");

    // The week in two rows (days 1-4, days 5-6 and the wide day 7), the bottom area below it.
    using L = UiLayout;
    using P = UiPalette;
    // Paths are the child names given above. Claim, Recover and Comeback share one spot at {0,
    // -380}, which works because ApplyState shows no more than one of them.
    L::Apply(root, {
                       L::Fill("", {0, 0}, L::Colored(P::Dim)),
                       L::At("Panel", L::Center, {0, 80}, {980, 1300}, L::Colored(P::Panel)),
                       L::At("TxtTitle", L::Center, {0, 650}, {700, 110}, L::Label(80, P::Dark)),
                       L::At("Week", L::Center, {0, 200}, {940, 700}),
                       L::At("Claim", L::Center, {0, -380}, {900, 160}),
                       L::At("Claim/BtnClaim", L::Center, {-150, 0}, {260, 130}, L::Colored(P::Play)),
                       L::Fill("Claim/BtnClaim/Label", {0, 0}, L::Label(52)),
                       L::At("Claim/BtnClaimAds", L::Center, {150, 0}, {260, 130}, L::Colored(P::Primary)),
                       L::Fill("Claim/BtnClaimAds/Label", {0, 0}, L::Label(52)),
                       L::At("Recover", L::Center, {0, -380}, {900, 160}),
                       L::At("Recover/BtnRecover", L::Center, {0, 0}, {320, 130}, L::Colored(P::Primary)),
                       L::Fill("Recover/BtnRecover/Label", {0, 0}, L::Label(52)),
                       L::At("Comeback", L::Center, {0, -380}, {900, 160}),
                       L::Fill("Comeback/TxtComeback", {0, 0}, L::Label(52, P::Dark)),
                       L::At("BtnClose", L::Center, {440, 700}, {100, 100}, L::Colored(P::Close)),
                       L::Fill("BtnClose/Label", {0, 0}, L::Label(64)),
                   });
    for (int32_t i = 0; i < DailyRewardConfigParser::DAY_COUNT; ++i) {
        DailyItem* cell = popup->listDailyItem[static_cast<size_t>(i)].Get();
        const bool lastDay = i == DailyRewardConfigParser::DAY_COUNT - 1;
        // Four columns 230 apart: -345, -115, 115 and 345, so cells 220 wide leave gaps of 10.
        // Days 5 and 6 reuse the first two columns. Day 7 is centred at 235 with width 450 and
        // spans 10 to 460, filling the place of the last two.
        const float x = lastDay ? 235.f : -345.f + 230.f * static_cast<float>(i % 4);
        const float y = i < 4 ? 175.f : -175.f;
        const platform::Vector2 size =
            lastDay ? platform::Vector2{450.f, 320.f} : platform::Vector2{220.f, 320.f};
        GameObject& day = cell->gameObject();
        L::Apply(day, L::At("", L::Center, {x, y}, size));
        // All four backgrounds fill the whole cell and lie on top of each other; RefreshUI picks
        // the visible one.
        for (const char* state : {"Normal", "Today", "Missed", "MissedSelected"}) {
            const platform::Color color = std::string(state) == "Today"            ? P::Play
                                          : std::string(state) == "Normal"         ? P::Light
                                          : std::string(state) == "MissedSelected" ? P::Coin
                                                                                   : P::Secondary;
            L::Apply(day, L::Fill(state, {0, 0}, L::Colored(color)));
        }
        // The button covers the whole cell, so a tap anywhere on the day selects it.
        L::Apply(day, L::Fill("Button", {0, 0}));
        L::Apply(day, L::At("TxtDay", L::Center, {0, 125}, {220, 50}, L::Label(40, P::Dark)));
        // 20 narrower than the cell: 200 for an ordinary day and 430 for day 7, which has to hold
        // up to four rewards.
        L::Apply(day, L::At("Rewards", L::Center, {0, -10}, {size.x - 20.f, 200.f}));
        // Centred where the rewards are, since it takes their place once the day is claimed.
        L::Apply(day, L::At("Tick", L::Center, {0, -10}, {120, 120}, L::Colored(P::Play)));
    }
}

}  // namespace

void DailyPopup::RegisterTemplates() {
    // Registered together with the popup because every DailyItem creates its reward cells from
    // this template by name.
    UiTemplate::RegisterOnce(DailyItem::RewardCellTemplate, BuildRewardCell);
    UiTemplate::RegisterOnce(TemplateName, BuildDailyPopup);
}
