/*
 * Runs the win screen from its showing to the next level or Home: it works out the coin reward,
 * plays the celebration, and offers the plain reward or a multiplied one for a rewarded ad. Init
 * resets the state and picks the layout, Update keeps the multiplier in step with the swinging
 * arrow, and a successful choice on either button ends in GrantAndFly, which pays first and
 * animates after. _isClicked blocks taps while a choice is being handled; rewardTaken_ marks the
 * payout as done until the next Init. When the coin flight finishes, CallbackWin hides the popup
 * and picks the destination. The last part builds the popup's template.
 */
#include "level_flow/outcome/WinPopup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "ads/RuzIRE.h"
#include "ads/rules/RvTicketSkipLabel.h"
#include "analytics/Metricove.h"
#include "framework/bases/SceneChanger.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/text/Rounding.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UIOptionUtils.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/OutlineModifier.h"
#include "ui_kit/widgets/SpineEnable.h"
#include "ui_kit/widgets/SplashItem.h"
#include "ui_kit/widgets/UIRotateAndScaleLoop.h"

namespace {

// ZoneOfArrow answers 0 to 4, so Update indexes the multiplier list only when it holds exactly
// this many entries.
constexpr size_t kMultiplierCount = 5;
constexpr float kVibrationFrequency = 220.f;
constexpr int kWinPulses = 8;
constexpr int kWinPulseGapMs = 120;
constexpr float kLabelBounceScale = 1.2f;
// Length of one leg of the bounce; growing and shrinking back take 0.4 s together.
constexpr float kLabelBounceSeconds = 0.2f;
// Features whose pending forced popup sends the player home after a win (they open there).
constexpr Feature kHomeForcedFeatures[] = {Feature::SpecialDeal, Feature::FirstNoAdsPrompt, Feature::Ratings,
                                           Feature::NotificationPrompt};

// A term without a translation is shown as the term itself, so the player never gets an empty
// message.
std::string Localized(const char* term) {
    std::string text = platform::LocalizationManager::Instance().GetTranslation(term);
    return text.empty() ? std::string(term) : text;
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (auto* go = object.Get()) go->SetActive(active);
}
// For a component reference the whole game object it sits on is switched, not just the component.
// An unset reference is skipped, as in the overload above.
template <class T>
void SetActive(const platform::Ref<T>& component, bool active) {
    if (auto* c = component.Get()) c->gameObject().SetActive(active);
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->SetText(value);
}

}  // namespace

// ------------------------------------------------------------------ arrow

void WinArrowSwing::Update() {
    auto* arrow = rect.Get();
    if (!arrow || halfPeriod <= 0.f) return;
    // The phase covers 0 to 2, one unit per half period, and the remainder carries over: 1.9 plus
    // 0.3 becomes 0.2. Unscaled time keeps the arrow swinging when the game's time scale is 0.
    phase_ = std::fmod(phase_ + platform::Time::unscaledDeltaTime() / halfPeriod, 2.f);
    const float t = phase_ <= 1.f ? phase_ : 2.f - phase_;  // 0 -> 1 -> 0
    platform::Vector3 position = arrow->localPosition();
    // Maps t from 0..1 to -range..range. At phase 1.5, t is 0.5 and the arrow passes the centre on
    // its way back.
    position.x = -range + 2.f * range * t;
    arrow->SetLocalPosition(position);
}

// ------------------------------------------------------------------ background

void WinPopupBackground::Awake() {
    // When nothing loads, skeletonGraphic keeps its earlier value; the animation methods below
    // therefore check it on every call.
    platform::GameObject* loaded = UIOptionUtils::LoadBackgroundWinPopup(parent.Get());
    if (loaded) skeletonGraphic = loaded->GetComponentInChildren<platform::SkeletonGraphic>(true);
}

// Answers the start animation's length in seconds so that ShowAnimation knows when to switch to
// the loop. Without a usable graphic or animation it is 0, and the switch follows at once.
float WinPopupBackground::PlayStart() {
    auto* graphic = skeletonGraphic.Get();
    if (!graphic || !graphic->IsValid()) return 0.f;
    auto entry = graphic->animationState()->SetAnimation(0, StartAnimation, false);
    return entry && entry->animation() ? entry->animation()->duration() : 0.f;
}

void WinPopupBackground::PlayLoop() {
    auto* graphic = skeletonGraphic.Get();
    if (!graphic || !graphic->IsValid()) return;
    graphic->animationState()->SetAnimation(0, LoopAnimation, true);
}

// Rewinds the background to the first frame of its start animation. CallbackWin does this before
// hiding, so the next showing doesn't open on a leftover loop pose.
void WinPopupBackground::ResetAnimation() {
    auto* graphic = skeletonGraphic.Get();
    if (!graphic || !graphic->IsValid()) return;
    platform::AnimationState* state = graphic->animationState();
    state->ClearTracks();
    if (auto entry = state->SetAnimation(0, StartAnimation, false)) {
        // With no mix time the first frame replaces the old pose outright instead of blending from
        // it.
        entry->SetMixDuration(0.f);
        entry->SetTrackTime(0.f);
    }
    // A zero-length update applies the rewound pose now, without advancing the animation.
    graphic->Update(0.f);
}

// ------------------------------------------------------------------ pure rules

int WinPopup::ZoneOfArrow(float localX) {
    // An edge belongs to the zone on its right: -80 gives 2 and 80 gives 3. The edges sit close to
    // the midpoints between the labels, which BuildWinPopup places 155 units apart, so moving the
    // labels means moving these too.
    if (localX < -230.f) return 0;
    if (localX < -80.f) return 1;
    if (localX < 80.f) return 2;
    if (localX < 230.f) return 3;
    return 4;
}

int32_t WinPopup::ComputeWinReward(int32_t baseReward, LevelModeType mode) {
    // A base below 1 falls back to 20, so a factor of 3 would then pay 60.
    const int32_t base = baseReward < 1 ? 20 : baseReward;
    // A negative mode turns into a huge index here, so the bounds check below also catches it and
    // the factor stays 1.
    const auto index = static_cast<size_t>(mode);
    const int32_t factor =
        index < Configs::LIST_WIN_REWARD_MULTI.size() ? Configs::LIST_WIN_REWARD_MULTI[index] : 1;
    // Multiplied in 64 bits, so a large product is capped at the int32 maximum instead of
    // overflowing.
    const int64_t reward = static_cast<int64_t>(base) * factor;
    return static_cast<int32_t>(std::min<int64_t>(reward, std::numeric_limits<int32_t>::max()));
}

int32_t WinPopup::ComputeMultipliedReward(float multiplier, int32_t reward) {
    // Halves go to the even neighbour: 1.5 times 15 is 22.5 and pays 22, while 1.5 times 17 is
    // 25.5 and pays 26.
    const double product =
        platform::Round(static_cast<double>(multiplier) * reward, platform::MidpointRounding::ToEven);
    // NaN and infinity pay 0, as do zero and negative products; only finite values reach the cap
    // below.
    if (!std::isfinite(product) || product <= 0.0) return 0;
    // The range is checked before the cast, because converting an out-of-range double to an
    // integer is undefined.
    if (product >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(product);
}

bool WinPopup::SameMultiplier(float a, float b) {
    // The tolerance grows with the larger value, about 0.000002 around 2. The tiny floor matters
    // when both are 0: the strict comparison below would otherwise call them different.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.f);
    return std::fabs(b - a) < tolerance;
}

bool WinPopup::PassBaseGate() {
    const GameData* data = GameData::Instance();
    // Without a player record the level counts as 0. The comparison below is strict, so the
    // threshold level itself gets no ad offer.
    const int32_t level = data ? data->Level() : 0;
    return Configs::CanShowRewarded(LevelWinMultiCoinPlacement) &&
           level > Configs::LEVEL_SHOW_REWARD_ENDGAME();
}

// ------------------------------------------------------------------ lifecycle

void WinPopup::Awake() {
    // Listeners are added here and not in Init, which can run again for a later win and would then
    // make one tap fire twice.
    if (auto* button = btnNext.Get()) button->onClick.AddListener(this, &WinPopup::OnNext);
    if (auto* button = btnNextAds.Get()) {
        button->onClick.AddListener(this, &WinPopup::OnNextAds);
        RvTicketSkipLabel::Attach(button);
    }
    if (auto* button = btnAdsGray.Get()) button->onClick.AddListener(this, &WinPopup::OnAdsGray);
}

void WinPopup::Init(LevelModeType levelModeType, int32_t realCurrentLevel) {
    GameData* data = GameData::Instance();
    platform::Debug::Log("[Win Popup] Init - current level progress = " +
                         std::to_string(data ? data->Level() : 0));
    if (auto* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::win_celebration);

    // Clears what an earlier win left on this popup; with rewardTaken_ still set, both reward
    // buttons would ignore taps.
    _isClicked = false;
    rewardTaken_ = false;
    grantedCoins_ = 0;
    // A guard timer left from an earlier showing could otherwise release _isClicked in the middle
    // of this one.
    if (clearClickRoutine_) StopCoroutine(clearClickRoutine_);
    SetArrowMoving(true);

    // The order matters: CheckToShowX2 uses the option that ReadMultipliers loads, and it stops
    // the arrow started just above when the multiplier is fixed.
    ReadMultipliers();
    CheckToShowX2();
    SetCelebrationShown(true);

    // Gives back the heart the level's first tap took (nothing while hearts are unlimited).
    if (data) data->AddHeart(1, true, "", "");

    _levelModeType = levelModeType;
    _realCurrentLevel = realCurrentLevel;
    _winReward = ComputeWinReward(Configs::COIN_REWARD_ENDGAME(), levelModeType);
    SetText(txtCoin, std::to_string(_winReward));
    // Fills in the multiplied amount straight away, so the ad buttons don't show an old number
    // until the next frame.
    Update();

    if (showRoutine_) StopCoroutine(showRoutine_);
    // ShowAnimation starts the vibration as a separate coroutine, so it is stopped on its own to
    // keep two sets of pulses from overlapping.
    if (vibrationRoutine_) StopCoroutine(vibrationRoutine_);
    showRoutine_ = StartCoroutine(ShowAnimation());
}

void WinPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // The win itself: the level flow has advanced the record but counts no win in the analytics
    // record (it only undoes the loss counted in advance), so the count is taken here, for the
    // level that was played.
    GameData* data = GameData::Instance();
    const GameManager* gm = GameManager::Instance();
    // Without a level manager the number comes from the record, which has already moved on: a
    // record at 11 means level 10 was won. With neither, it is 0.
    const int32_t wonLevel = gm ? gm->currentLevel : (data ? data->Level() - 1 : 0);
    Metricove::Data().AddLevelData(wonLevel, PlayResult::win);
    if (data) data->AddSTTStreak(1);
}

void WinPopup::ReadMultipliers() {
    _rwCoinMultipliers = Configs::RW_COIN_MULTIPLIERS();
    _rwCoinMultOption = Configs::RW_COIN_MULT_OPTION();
    // Stops at the shorter list: with three multipliers and five labels, the last two labels keep
    // their text.
    const size_t labels = std::min(listTranTxtMultiply.size(), _rwCoinMultipliers.size());
    for (size_t i = 0; i < labels; ++i)
        SetText(listTranTxtMultiply[i], Configs::FormatMultiplier(_rwCoinMultipliers[i]));
}

void WinPopup::Update() {
    // A list of the wrong size is read again every frame until it has five entries; meanwhile
    // _multiReward keeps its last value.
    if (_rwCoinMultipliers.size() != kMultiplierCount) _rwCoinMultipliers = Configs::RW_COIN_MULTIPLIERS();
    if (!_useFixedMultiplier && rectArrow && _rwCoinMultipliers.size() == kMultiplierCount) {
        const int zone = ZoneOfArrow(rectArrow->localPosition().x);
        const float multiplier = _rwCoinMultipliers[static_cast<size_t>(zone)];
        // Only a change of value counts, so crossing between two neighbouring zones with the same
        // multiplier causes no bounce.
        if (!SameMultiplier(multiplier, _multiReward)) {
            _multiReward = multiplier;
            BounceLabel(zone);
        }
    }
    const std::string text = std::to_string(MultipliedReward());
    SetText(txtMultiCoin, text);
    SetText(txtMultiCoinGray, text);
}

void WinPopup::BounceLabel(int zone) {
    if (zone < 0 || static_cast<size_t>(zone) >= listTranTxtMultiply.size()) return;
    auto* label = listTranTxtMultiply[static_cast<size_t>(zone)].Get();
    if (!label) return;
    platform::Transform* t = &label->transform();
    // The arrow can return to a label before its bounce ends. Dropping the old tween and resetting
    // the scale keeps the new one from starting on an enlarged label.
    platform::Tweens::Kill(t);
    t->SetLocalScale({1, 1, 1});
    platform::Tweens::Sequence(t)
        .Append(platform::DOScale(t, kLabelBounceScale, kLabelBounceSeconds))
        .Append(platform::DOScale(t, 1.f, kLabelBounceSeconds))
        .SetUpdate(true);
}

// Plays the background's start animation once and then its loop, with the vibration running
// alongside rather than in sequence.
platform::Routine WinPopup::ShowAnimation() {
    const float startSeconds = wpBackground ? wpBackground->PlayStart() : 0.f;
    vibrationRoutine_ = StartCoroutine(WinVibration());
    if (startSeconds > 0.f) co_await platform::WaitForSeconds{startSeconds};
    if (wpBackground) wpBackground->PlayLoop();
}

platform::Routine WinPopup::WinVibration() {
    co_await platform::WaitForSeconds{0.2f};
    if (auto* settings = SettingManager::Find())
        settings->VibratePattern(VibrationConstant::_lightAmplitude, kVibrationFrequency,
                                 VibrationConstant::_win1Duration, kWinPulses, kWinPulseGapMs, 0, true);
    // VibratePattern is not awaited, so this wait counts from the pattern's start and the closing
    // pulse comes about 0.9 s after the routine began.
    co_await platform::WaitForSeconds{0.7f};
    SettingManager::Vibrate(VibrationConstant::_win2Amplitude, kVibrationFrequency,
                            VibrationConstant::_win2Duration);
}

// ------------------------------------------------------------------ layout

WinRewardedCoinUiState WinPopup::ResolveRewardedCoinUi() const {
    // Worked out afresh on each call, so a daily use spent since the layout was last drawn is
    // taken into account.
    return WinRewardedCoinUiResolver::Resolve(PassBaseGate(), Configs::COIN_MULT_RW_MODE(),
                                              Configs::CanUseCoinMultRwToday(), _rwCoinMultOption);
}

void WinPopup::CheckToShowX2() {
    const WinRewardedCoinUiState state = ResolveRewardedCoinUi();
    // Nothing in this method restarts the arrow when the multiplier is not fixed; Init does so
    // before calling it.
    _useFixedMultiplier = state.UseFixedMultiplier;
    if (_useFixedMultiplier) {
        // Update leaves the multiplier alone in fixed mode, so this value holds wherever the arrow
        // stands.
        _multiReward = 2.f;
        SetArrowMoving(false);
    }
    SetActive(btnAdsContainer, state.ShowNormalAds || state.ShowGrayAds);
    SetActive(btnNextAds, state.ShowNormalAds);
    SetActive(btnAdsGray, state.ShowGrayAds);
    SetActive(multiBar, state.ShowMultiBar);
    if (auto* container = btnContainer.Get()) {
        // The visible bar decides first and pushes the buttons low; without it, the fixed double
        // reward has its own height, and otherwise the buttons sit high.
        const float y = state.ShowMultiBar
                            ? posYBtnContainerLow
                            : (_useFixedMultiplier ? posYBtnContainerFixedX2 : posYBtnContainerHigh);
        container->SetAnchoredPosition({container->anchoredPosition().x, y});
    }
}

void WinPopup::SetArrowMoving(bool moving) {
    // Only the swing component is switched off. The arrow keeps its place and phase, so Update
    // goes on reading the zone where it stopped, and a restart continues from there.
    if (auto* arrow = animatorArrow.Get()) arrow->SetEnabled(moving);
}

void WinPopup::SetCelebrationShown(bool shown) {
    // The content group holds the buttons as well, so hiding it takes them off the screen while
    // the coins fly. The background and the coin bar hang outside it and stay.
    SetActive(objContentGroup, shown);
    SetActive(objfConfetti, shown);
    SetActive(objWinVFX, shown);
}

// ------------------------------------------------------------------ buttons

void WinPopup::OnNext() {
    // Both flags are needed: the guard timer can release _isClicked, while rewardTaken_ stays set
    // until the next Init.
    if (_isClicked || rewardTaken_) return;
    _isClicked = true;
    Metricove::Data().PlayType = PlayType::win_next;
    SetArrowMoving(false);
    SetCelebrationShown(false);
    GrantAndFly(_winReward, LevelWinPlacement, NextCoinIcons, btnNext ? &btnNext->gameObject() : nullptr);
}

void WinPopup::OnNextAds() {
    if (_isClicked || rewardTaken_) return;
    _isClicked = true;
    if (PassBaseGate() && Configs::COIN_MULT_RW_MODE() != 0) {
        // The daily uses may have run out since the buttons were drawn. The tap is released, the
        // layout redrawn and the gray button's tooltip shown in place of an ad.
        if (!Configs::CanUseCoinMultRwToday()) {
            _isClicked = false;
            CheckToShowX2();
            OnAdsGray();
            return;
        }
        if (ResolveRewardedCoinUi().ShowNormalAds) {
            Metricove::Data().PlayType = PlayType::win_next;
            SetArrowMoving(false);
            // Armed before the request: a spent ticket answers inside the call.
            clearClickRoutine_ = StartCoroutine(ClearClickedAfter(AdsGuardSeconds));
            // The answer can arrive after the popup is gone, so the callback captures a reference
            // it can test instead of a bare pointer.
            platform::Ref<WinPopup> self(this);
            RuzIRE::OpenAdReward(LevelWinMultiCoinPlacement, [self](bool completed) {
                if (self) self->OnRewardedResult(completed);
            });
            return;
        }
    }
    // Reached when the ad offer no longer applies: the tap is released and the buttons are redrawn
    // to match the current rules.
    _isClicked = false;
    CheckToShowX2();
}

void WinPopup::OnAdsGray() {
    KitTooltipManager::Show(Localized(NoMoreFreeUseTerm), GrayTooltipSeconds);
}

platform::Routine WinPopup::ClearClickedAfter(float seconds) {
    co_await platform::WaitForSeconds{seconds};
    // After a payout the tap stays blocked; otherwise the buttons become usable again even if the
    // ad never answered.
    if (!rewardTaken_) _isClicked = false;
}

void WinPopup::OnRewardedResult(bool completed) {
    // Next may have paid while the ad was still pending, once the guard released the tap. The late
    // answer is then dropped so that the two buttons don't both pay.
    if (rewardTaken_) return;
    // An unfinished ad sets the arrow moving again but leaves _isClicked as it is;
    // ClearClickedAfter releases it when AdsGuardSeconds have passed since the tap.
    if (!completed) {
        if (!_useFixedMultiplier) SetArrowMoving(true);
        return;
    }
    // Set again because the guard timer may have released it while a long ad was playing.
    _isClicked = true;
    RuzIRE::AddTrackingEventFirebase("ads_mult_coin");
    GameData* data = GameData::Instance();
    // A daily use is counted only in mode 1 and only here, after a completed ad, so abandoned ads
    // cost nothing.
    if (data && Configs::COIN_MULT_RW_MODE() == 1)
        data->SetTotalCoinMultRwUsed(data->TotalCoinMultRwUsed() + 1);
    SetCelebrationShown(false);
    // The arrow has stood still since the tap, so this is the amount the button showed at that
    // moment.
    GrantAndFly(MultipliedReward(), LevelWinMultiCoinPlacement, AdsCoinIcons,
                btnNextAds ? &btnNextAds->gameObject() : nullptr);
}

void WinPopup::GrantAndFly(int32_t coins, const std::string& placement, int icons,
                           platform::GameObject* from) {
    // Set before anything else, so a tap or ad answer arriving during the flight finds the reward
    // already taken.
    rewardTaken_ = true;
    grantedCoins_ = coins;
    // The coins enter the record before the animation starts; the flight is only for show, and the
    // payout doesn't depend on its finishing.
    if (GameData* data = GameData::Instance()) data->AddCoin(coins, "reward", placement);
    // Holds the coin bar's count until the landing callback below clears it, so the number doesn't
    // jump ahead of the flying coins.
    TempData::IsPauseUpdateCoinBar = true;
    // Requested after AddCoin, so the record being synced already contains the reward.
    CloudSyncService::SyncCloudInBackground(SyncReason::SaveTrigger);

    platform::GameObject* target = nullptr;
    // The coins head for the bar's icon, or for the bar itself when it has no icon; without a bar
    // the target stays null.
    if (auto* bar = coinBar.Get()) target = bar->coinIcon ? &bar->coinIcon->gameObject() : &bar->gameObject();
    platform::Ref<WinPopup> self(this);
    SplashItem::SplashCoin(
        icons, from, target, LastCoinDelay,
        [self] {
            if (self && self->coinBar) self->coinBar->ShowVFX();
        },
        [] {
            // Not tied to the popup: the bar must count again even when the popup is gone.
            if (auto* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::earn_coin);
            TempData::IsPauseUpdateCoinBar = false;
        },
        [self] {
            if (self) self->CallbackWin();
        });
}

void WinPopup::CallbackWin() {
    // Rewound before Hide, while the graphic is still showing, so the popup is ready for its next
    // use.
    if (wpBackground) wpBackground->ResetAnimation();
    Hide();

    const GameData* data = GameData::Instance();
    // The record has already advanced past the win, so this is the level to be played next.
    const int32_t level = data ? data->Level() : 0;
    const bool forcedPending =
        data && std::any_of(std::begin(kHomeForcedFeatures), std::end(kHomeForcedFeatures),
                            [data](Feature feature) { return data->HasForced(feature); });
    GameManager* gm = GameManager::Instance();
    // Home wins over the next level when a forced popup is waiting there, when the next level lies
    // beyond LastInPlaceLevel, or when no level manager exists. LastInPlaceLevel itself still
    // loads in place.
    if (forcedPending || level > LastInPlaceLevel || !gm) {
        // Warns only when the absent manager is the sole reason for going Home; the other two
        // reasons are normal play.
        if (!forcedPending && level <= LastInPlaceLevel)
            platform::Debug::LogWarning("[Win Popup] no level manager to load the next level; going Home");
        if (auto* entry = SceneChanger::Instance()) entry->ChangeScene(SceneChanger::HomeScene, true);
        return;
    }
    gm->LoadLevel();
}

// ------------------------------------------------------------------ templates

namespace {

using platform::GameObject;
using platform::RectTransform;
using Ui = UiTemplate;

// The celebration burst over the popup: one pass of its animation, restarted at every showing.
std::shared_ptr<platform::SkeletonDataAsset> CelebrationSkeleton() {
    // Built on the first call and shared afterwards, so popups made later reuse the same asset.
    static const std::shared_ptr<platform::SkeletonDataAsset> asset = [] {
        platform::SkeletonDescription description;
        description.name = "WinVFX";
        description.width = 800;
        description.height = 800;
        // The single animation carries the name SpineEnable uses, so the replay component finds
        // it.
        description.animations = {{SpineEnable::AnimationName, WinPopup::CelebrationSeconds}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

// Builds the object tree and wires it into the popup's fields. The child names are also the paths
// the layout list below looks up, so renaming an object means changing its path there.
void BuildWinPopup(GameObject& root) {
    auto* popup = root.AddComponent<WinPopup>();

    GameObject* background = Ui::Child(root, "Background", {0, 0}, {1080, 1920});
    auto* wpBackground = background->AddComponent<WinPopupBackground>();
    wpBackground->parent = &background->transform();
    popup->wpBackground = wpBackground;

    GameObject* content = Ui::Child(root, "Content", {0, 0}, {1080, 1920});
    popup->objContentGroup = content;
    // Light rays turning and breathing behind the coins won; they go with the content when the
    // reward is taken. Drawn first, so the title and the amount stay on top, and never hit by taps.
    GameObject* shine = Ui::Child(*content, "Shine", {0, 0}, {WinPopup::ShineSize, WinPopup::ShineSize});
    auto* shineImage = shine->AddComponent<platform::Image>();
    shineImage->SetSprite("fx_shine_rays");
    shineImage->SetRaycastTarget(false);
    popup->shine = shine->AddComponent<UIRotateAndScaleLoop>();
    popup->shine->rotateSpeed = WinPopup::ShineDegreesPerSecond;
    popup->shine->minScale = WinPopup::ShineMinScale;
    popup->shine->maxScale = WinPopup::ShineMaxScale;
    popup->shine->scaleSpeed = WinPopup::ShineScaleSpeed;
    OutlineModifier::OutlineTitle(*Ui::TextChild(*content, "Title", {0, 420}, {800, 120}, "LEVEL COMPLETED"));
    popup->txtCoin = Ui::TextChild(*content, "TxtCoin", {0, 0}, {400, 120}, "20");

    GameObject* bar = Ui::Child(*content, "MultiBar", {0, -380}, {760, 90});
    popup->multiBar = bar;
    // Created left to right at x = -310, -155, 0, 155 and 310, so a label's index equals the zone
    // ZoneOfArrow answers for the arrow above it.
    for (int i = 0; i < 5; ++i)
        popup->listTranTxtMultiply.push_back(Ui::TextChild(
            *bar, "Multiply" + std::to_string(i), {static_cast<float>((i - 2) * 155), 0}, {140, 80}, "x2"));
    // A child of the bar like the labels, so its local x is measured from the same centre as the
    // zone edges.
    GameObject* arrow = Ui::Child(*bar, "Arrow", {0, 70}, {60, 60});
    popup->rectArrow = Ui::RectOf(*arrow);
    auto* swing = arrow->AddComponent<WinArrowSwing>();
    swing->rect = popup->rectArrow;
    // The swing component itself is what SetArrowMoving switches on and off.
    popup->animatorArrow = swing;

    GameObject* buttons =
        Ui::Child(*content, "ButtonContainer", {0, popup->posYBtnContainerHigh}, {760, 400});
    popup->btnContainer = Ui::RectOf(*buttons);
    // Both rows inside the container's 400 units: at its low place (under the multiplier bar)
    // the container's centre is 771 under the screen's, and a Next 180 under that ran off the
    // bottom of a 1920-unit screen.
    GameObject* ads = Ui::Child(*buttons, "AdsContainer", {0, 60}, {600, 160});
    popup->btnAdsContainer = ads;
    popup->btnNextAds = Ui::ButtonChild(*ads, "BtnNextAds", {0, 0}, {560, 150});
    popup->txtMultiCoin =
        Ui::TextChild(popup->btnNextAds->gameObject(), "TxtMultiCoin", {40, 0}, {300, 100}, "40");
    // Sits exactly on top of the normal ad button; CheckToShowX2 decides which of them is active.
    popup->btnAdsGray = Ui::ButtonChild(*ads, "BtnAdsGray", {0, 0}, {560, 150});
    popup->txtMultiCoinGray =
        Ui::TextChild(popup->btnAdsGray->gameObject(), "TxtMultiCoinGray", {40, 0}, {300, 100}, "40");
    // The coin beside the multiplied amount, left of its text.
    for (platform::Button* button : {popup->btnNextAds.Get(), popup->btnAdsGray.Get()})
        Ui::Child(button->gameObject(), "IconCoin", {-170, 0}, {100, 100})
            ->AddComponent<platform::Image>()
            ->SetSprite("icon_coin");
    // Spans -40 to -160 in the container while the ads row covers 140 to -20, which leaves a
    // 20-unit gap and keeps both inside the ±200 limits.
    popup->btnNext = Ui::ButtonChild(*buttons, "BtnNext", {0, -100}, {360, 120});
    Ui::TextChild(popup->btnNext->gameObject(), "Label", {0, 0}, {300, 100}, "Next");

    popup->objfConfetti = Ui::Child(root, "Confetti", {0, 600}, {1080, 600});
    GameObject* vfx = Ui::Child(root, "WinVFX", {0, 200}, {800, 800});
    popup->objWinVFX = vfx;
    // The graphic first: it is built when the object wakes, before the replay asks for its state.
    auto* burst = vfx->AddComponent<platform::SkeletonGraphic>();
    burst->SetSkeletonDataAsset(CelebrationSkeleton());
    burst->SetRaycastTarget(false);
    vfx->AddComponent<SpineEnable>()->ske = burst;

    // Attached to the root and not to the content group, so it remains visible as the coins'
    // target once the content is hidden.
    popup->coinBar = ResourcesBar::BuildPopupCoinBar(root);

    // Over a dimmed level: the title and the coins won high, the multiplier bar, the buttons low.
    using L = UiLayout;
    using P = UiPalette;
    // Applied last, when every object named in the list has been created.
    L::Apply(root, {
        L::Fill("", {0, 0}, L::Colored(P::Dim)),
        // "LEVEL COMPLETED" at 96 ran wider than its 800-unit line.
        L::Paint("Content/Shine", L::Colored({1.f, 0.85f, 0.3f, 0.35f})),
        L::Paint("Content/Title", L::Label(76, P::Coin)),
        L::Paint("Content/TxtCoin", L::Label(110, P::Coin)),
        L::Paint("Content/MultiBar", L::Colored(P::Bar)),
        L::Paint("Content/MultiBar/Multiply0", L::Label(44)),
        L::Paint("Content/MultiBar/Multiply1", L::Label(44)),
        L::Paint("Content/MultiBar/Multiply2", L::Label(44)),
        L::Paint("Content/MultiBar/Multiply3", L::Label(44)),
        L::Paint("Content/MultiBar/Multiply4", L::Label(44)),
        L::Paint("Content/MultiBar/Arrow", L::Colored(P::Coin)),
        L::Paint("Content/ButtonContainer/AdsContainer/BtnNextAds", L::Colored(P::Play)),
        L::Paint("Content/ButtonContainer/AdsContainer/BtnNextAds/TxtMultiCoin", L::Label(60)),
        L::Paint("Content/ButtonContainer/AdsContainer/BtnAdsGray", L::Colored(P::Secondary)),
        L::Paint("Content/ButtonContainer/AdsContainer/BtnAdsGray/TxtMultiCoinGray", L::Label(60)),
        L::Paint("Content/ButtonContainer/BtnNext", L::Colored(P::Primary)),
        L::Paint("Content/ButtonContainer/BtnNext/Label", L::Label(56)),
        // In the top corner: centred, the coins covered the level's title under the dim.
        L::At("SafeArea/CoinBar", L::TopRight, {-40, -40}, {360, 100}),
    });

    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

void WinPopup::RegisterTemplates() {
    // Registered with the same animation names that PlayStart and PlayLoop ask for, so the loaded
    // background can answer both.
    UIOptionUtils::RegisterPopupBackground(UIOptionUtils::WinPopupBackgroundPath, "WP_No_Mascot", WinPopupBackground::StartAnimation,
                                           WinPopupBackground::LoopAnimation);
    UiTemplate::RegisterOnce(TemplateName, BuildWinPopup);
}
