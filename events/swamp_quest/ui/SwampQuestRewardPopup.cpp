// The reward popup and its template, on the portrait reference (1080 x 1920): a dimmed backdrop,
// a panel with the title, the prize pool, the counted share, the sharing sentence above the
// player's portrait and the clipped row of winners, the tap hint, the claim and the close button.
#include "events/swamp_quest/ui/SwampQuestRewardPopup.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <regex>
#include <utility>

#include "events/swamp_quest/SwampQuestBots.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestTracking.h"
#include "events/swamp_quest/ui/SwampQuestProfileView.h"
#include "events/swamp_quest/ui/SwampQuestTemplateParts.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "home/profile/ProfileConfig.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/HomeController.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/widgets/SplashItem.h"
#include "ui_kit/widgets/TitleAnimation.h"

namespace {

using platform::Transform;
using platform::Vector3;

// Every flying coin of every reward popup: the reward flow waits on it after the popup hid.
bool gFlyingCoins = false;

// Finds a whole number standing alone between an opening and a closing color tag. Groups 1 and 2
// hold the two tags, so FormatCount can put them back around a new number. The static is compiled
// on first use and shared afterwards.
const std::regex& ColoredNumber() {
    static const std::regex pattern("(<color=[^>]*>)\\d+(</color>)");
    return pattern;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not expanded again. The searched text must not be empty, or the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (platform::Text* t = text.Get()) t->SetText(value);
}

platform::RectTransform* RectOfTransform(Transform* transform) {
    return transform ? dynamic_cast<platform::RectTransform*>(transform) : nullptr;
}

Transform* TransformOf(const platform::Component* component) {
    return component ? &component->transform() : nullptr;
}

}  // namespace

// FlyCoins sets the flag and the last callback of the flight clears it. It belongs to no single
// popup, so it can still be read after the one that paid has hidden.
bool SwampQuestRewardPopup::IsFlyingCoins() const { return gFlyingCoins; }
void SwampQuestRewardPopup::ResetForTests() { gFlyingCoins = false; }

// ---- targets ----

platform::Transform* SwampQuestRewardPopup::MoreWinnersTransform() const { return TransformOf(txtMoreWinners.Get()); }

// Portraits in the sharing group are left out here and added by AllTargets, together with the
// winner slots, so a portrait in that group is listed once.
std::vector<platform::Transform*> SwampQuestRewardPopup::StaticTargets() const {
    std::vector<Transform*> targets;
    for (const auto& entry : prizeGroup)
        if (Transform* t = entry.Get()) targets.push_back(t);
    for (const auto& entry : rewardGroup)
        if (Transform* t = entry.Get()) targets.push_back(t);
    for (const auto& entry : sharingGroup)
        if (Transform* t = entry.Get(); t && !t->gameObject().GetComponent<SwampQuestProfileView>()) targets.push_back(t);
    if (Transform* more = MoreWinnersTransform()) targets.push_back(more);
    if (Transform* tap = txtTapToClaim.Get()) targets.push_back(tap);
    return targets;
}

std::vector<platform::Transform*> SwampQuestRewardPopup::AllTargets() const {
    std::vector<Transform*> targets = StaticTargets();
    for (const auto& entry : sharingGroup)
        if (Transform* t = entry.Get(); t && t->gameObject().GetComponent<SwampQuestProfileView>()) targets.push_back(t);
    for (const auto& slot : winnerProfiles)
        if (Transform* t = TransformOf(slot.Get())) targets.push_back(t);
    return targets;
}

// Looks the target up by address among the scales recorded in Awake; one that was not recorded
// scales to 1.
platform::Vector3 SwampQuestRewardPopup::TargetScale(const platform::Transform* target) const {
    // Fixed targets and portraits alike keep the scale they had when the popup was made.
    for (const auto& [ref, scale] : _scales)
        if (ref.Get() == target) return scale;
    return Vector3(1, 1, 1);
}

// Tweens from whatever scale the target has when the tween starts, so PlayIntro sets the targets
// to 0 beforehand.
platform::Tween SwampQuestRewardPopup::ScaleIn(platform::Transform* target) {
    return platform::DOScale(target, TargetScale(target), scaleInDuration).SetEase(scaleInEase);
}

// ---- life ----

void SwampQuestRewardPopup::Awake() {
    SwampQuestFrame::Awake();
    _claimHook.Bind(btnClaim.Get(), this, &SwampQuestRewardPopup::OnClaim);
    // Has to happen before the first intro, which sets these scales to 0. The empty test keeps a
    // second pass from recording such zeros as the scales to return to.
    if (_scales.empty())
        for (Transform* target : AllTargets()) _scales.emplace_back(platform::Ref<Transform>(target), target->localScale());
    // Both labels still hold their template text here. Setup and ShowWinners overwrite them with
    // finished numbers, so the formats have to be kept now for later shows.
    if (platform::Text* sharing = txtSharing.Get()) _sharingFormat = sharing->text();
    if (platform::Text* more = txtMoreWinners.Get()) _moreWinnersFormat = more->text();
}

void SwampQuestRewardPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    SwampQuestFrame::OnShow(std::move(onCompleted), instant);
    _claimed = false;
    SwampQuestEvent* swampEvent = Event();
    if (!swampEvent) return;
    const std::shared_ptr<SwampQuestState> state = swampEvent->State();
    // The player is one of the winners and is not counted among the others: 10 winners give 9, and
    // 1 or 0 give 0. Without a state the popup shows no other winners and uses seed 0.
    const int32_t others = state ? std::max(0, state->winners - 1) : 0;
    Setup(swampEvent->TotalReward(), swampEvent->RewardPerWinner(), others, state ? state->seed : 0);
}

// Closing is claiming, under the same conditions: before the tap hint starts to appear the close
// button does nothing, and afterwards it pays the share before hiding.
void SwampQuestRewardPopup::OnCloseClicked() { OnClaim(); }

// The intro's callbacks use this popup and its counting sound, so the sequence is stopped before
// the popup goes out of use.
void SwampQuestRewardPopup::OnDisable() {
    KillAnim();
    if (platform::ParticleSystem* fx = rewardFx.Get()) fx->gameObject().SetActive(false);
}

// ---- content ----

void SwampQuestRewardPopup::Setup(int32_t total, int32_t perWinner, int32_t others, int32_t seed) {
    SetText(txtTotalReward, std::to_string(total));
    // Starts at 0 because CountReward counts it up to the share during the intro.
    SetText(txtRewardPerWinner, "0");
    SetText(txtSharing,
            FormatCount(SharingFormat(), others, ReplaceAll(SharingFallback, "{0}", std::to_string(others))));
    // The portraits come before PlayIntro: showing one resets its scale to the base, which would
    // undo the zero scale the intro starts from.
    if (SwampQuestProfileView* user = userProfile.Get()) user->ShowUser();
    ShowWinners(others, seed);
    const int32_t slots = static_cast<int32_t>(winnerProfiles.size());
    // With 6 slots, 9 others give 6 portraits and the label for the rest; 4 others give 4
    // portraits and no label.
    PlayIntro(perWinner, std::min(others, slots), slots < others);
}

// An empty lookup, or one that returns the term itself, counts as untranslated, and the label's
// template text is used instead.
std::string SwampQuestRewardPopup::SharingFormat() const {
    const std::string localized = TMPLocalizeUtils::GetLocalizedString(SharingTerm);
    return localized.empty() || localized == SharingTerm ? _sharingFormat : localized;
}

// Tries three ways in order: replace the parameter wherever it occurs, else replace the first
// number wrapped in a color tag, else use the fallback. The second way serves texts with a sample
// number written in: a colored 12 with value 9 becomes a colored 9, tags kept.
std::string SwampQuestRewardPopup::FormatCount(const std::string& format, int32_t value, const std::string& fallback) {
    if (format.empty()) return fallback;
    const std::string number = std::to_string(value);
    if (format.find(Param) != std::string::npos) return ReplaceAll(format, Param, number);
    std::smatch match;
    if (std::regex_search(format, match, ColoredNumber()))
        return match.prefix().str() + match[1].str() + number + match[2].str() + match.suffix().str();
    return fallback;
}

// Picks the ids whose generated looks fill the winner slots: first the board's survivors, then new
// ids until there is at least one per slot. ShowWinners indexes the result by slot and relies on
// that length. A preview or a missing event has no roster, so the ids simply run 0, 1, 2 and so
// on.
std::vector<int32_t> SwampQuestRewardPopup::WinnerIds(int32_t others, int32_t seed) {
    SwampQuestEvent* swampEvent = Event();
    std::vector<int32_t> ids;
    std::optional<SwampQuestBotRoster> roster;
    if (!_previewing && swampEvent) {
        // The board as the main screen builds it for this run, so ids name the same players.
        roster.emplace(seed, [swampEvent](int32_t step) { return swampEvent->VisibleProfiles(step) - 1; },
                       SwampQuestBotRoster::DefaultSinkPerJump, SwampQuestBotRoster::DefaultFrontSlots);
        // The final winners already recorded for this seed are preferred, so the popup shows the
        // same survivors; the roster works them out only when no record matches.
        if (seed == SwampQuestBotRoster::LastFinalSeed && SwampQuestBotRoster::LastFinalWinners) {
            ids = *SwampQuestBotRoster::LastFinalWinners;
        } else {
            // One is taken off the visible profiles for the player, and there are no more
            // survivors than other winners: 5 visible at step 8 and 9 others keep 4.
            const int32_t keep = std::max(0, std::min(swampEvent->VisibleProfiles(8) - 1, others));
            ids = roster->FinalWinners(keep);
        }
    }
    // Filling starts above the largest survivor id, so no id appears twice, and the pool size can
    // raise it further. Survivors 3 and 7 with a pool of 20 and 6 slots give 3, 7, 20, 21, 22, 23.
    int32_t next = ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end()) + 1;
    // Winners beyond the board's survivors never stood on it: ids past every one the board used.
    if (roster) next = std::max(next, roster->PoolSize());
    while (ids.size() < winnerProfiles.size()) ids.push_back(next++);
    return ids;
}

void SwampQuestRewardPopup::ShowWinners(int32_t others, int32_t seed) {
    const std::vector<int32_t> ids = WinnerIds(others, seed);
    // Looks are indexed by id, so the list has to reach the largest one: a largest id of 23 needs
    // 24 profiles.
    const int32_t largest = ids.empty() ? 0 : std::max(0, *std::max_element(ids.begin(), ids.end()));
    const std::vector<SwampQuestBotProfile> profiles =
        SwampQuestBotGenerator().GenerateWithDefaultFrame(seed, largest + 1);
    for (size_t i = 0; i < winnerProfiles.size(); ++i) {
        SwampQuestProfileView* slot = winnerProfiles[i].Get();
        if (!slot) continue;
        const bool active = static_cast<int32_t>(i) < others;
        // Switched on before Show, so that in an active popup the look is applied at once rather
        // than kept for a later enable.
        slot->gameObject().SetActive(active);
        const int32_t id = ids[i];
        if (active && id >= 0 && static_cast<size_t>(id) < profiles.size()) slot->Show(profiles[id]);
    }
    // Zero or negative when the slots suffice: 4 others in 6 slots give -2, which hides the label,
    // while 9 give 3.
    const int32_t more = others - static_cast<int32_t>(winnerProfiles.size());
    if (platform::Text* label = txtMoreWinners.Get()) {
        label->gameObject().SetActive(more > 0);
        label->SetText(FormatCount(_moreWinnersFormat, more, ReplaceAll(MoreWinnersFallback, "{0}", std::to_string(more))));
    }
    LayoutWinners(std::min(others, static_cast<int32_t>(winnerProfiles.size())), more > 0);
}

// Takes every slot to be as wide as the first. Six slots 130 wide with spacing 10 and no padding
// make 780 + 50 = 830. The row's own scale then turns this into the units of the clip rectangle
// around it.
float SwampQuestRewardPopup::RowWidth(int32_t count) const {
    const platform::HorizontalLayoutGroup* row = winnersRow.Get();
    if (count < 1 || !row) return 0.f;
    float slotWidth = 0.f;
    if (!winnerProfiles.empty())
        if (const platform::RectTransform* slot = RectOfTransform(TransformOf(winnerProfiles.front().Get())))
            slotWidth = slot->rect().width;
    const platform::RectOffset padding = row->padding();
    const float width = slotWidth * static_cast<float>(count) + row->spacing() * static_cast<float>(count - 1) +
                        static_cast<float>(padding.left + padding.right);
    return width * row->transform().localScale().x;
}

// Sizes the clip rectangle to the row and centers row and label as one block. This relies on the
// clip's pivot being at its left edge. For w 800, a label 120 wide and a gap of 20, the block is
// 940: the clip starts at -470, and a label with its pivot in the middle stands at 800 - 470 + 20
// + 60 = 410, ending at 470.
void SwampQuestRewardPopup::LayoutWinners(int32_t count, bool showMore) {
    platform::RectTransform* clip = winnersMask.Get();
    if (!clip || !winnersRow) return;
    // Remembered on the first call, because the width is overwritten below. Read again later, the
    // limit would shrink to the last short row.
    if (_maskWidth < 0.f) _maskWidth = clip->rect().width;
    float w = RowWidth(count);
    // Clips only when more winners are announced and the row is over the limit by more than half a
    // unit: with a limit of 800, 800.4 still counts as fitting. A row without the label keeps its
    // full width.
    const bool clipped = showMore && w > _maskWidth + 0.5f;
    if (platform::Mask* mask = winnersSoftMask.Get()) {
        // Mask and graphic are switched together, so an unclipped row is neither cut nor left with
        // the mask's image active.
        mask->SetEnabled(clipped);
        if (auto* graphic = mask->gameObject().GetComponent<platform::Graphic>()) graphic->SetEnabled(clipped);
    }
    if (clipped) w = _maskWidth;
    clip->SetSizeWithCurrentAnchors(platform::RectTransform::Axis::Horizontal, w);
    platform::RectTransform* label = RectOfTransform(MoreWinnersTransform());
    const float labelWidth = label ? label->rect().width : 0.f;
    const float gap = showMore && label ? moreWinnersGap + labelWidth : 0.f;
    const platform::Vector2 at = clip->anchoredPosition();
    clip->SetAnchoredPosition({-(w + gap) / 2.f, at.y});
    if (showMore && label) {
        const platform::Vector2 labelAt = label->anchoredPosition();
        label->SetAnchoredPosition(
            {w - (w + gap) / 2.f + moreWinnersGap + labelWidth * label->pivot().x, labelAt.y});
    }
}

// ---- intro ----

void SwampQuestRewardPopup::PlayIntro(int32_t perWinner, int32_t shown, bool showMore) {
    // Clears the previous intro before the scales are set to 0; a tween still running on a target
    // would write over them.
    KillAnim();
    _canClaim = false;
    if (platform::ParticleSystem* fx = rewardFx.Get()) fx->gameObject().SetActive(false);
    for (Transform* target : AllTargets()) target->SetLocalScale(Vector3(0, 0, 0));

    platform::Sequence intro = platform::Tweens::Sequence();
    intro.SetUpdate(true).SetLink(&gameObject());
    // Start times build on one another: t0 for title and prize, t1 for the share, t2 for the
    // winners and t3 for the tap hint. Every part is inserted at an absolute time, so stages may
    // overlap.
    const float t0 = introDelay;
    intro.InsertCallback(t0, [this] { PlayTitle(); });
    for (const auto& entry : prizeGroup)
        if (Transform* t = entry.Get()) intro.Insert(t0, ScaleIn(t));
    const float t1 = t0 + delayAfterPrize;
    for (const auto& entry : rewardGroup)
        if (Transform* t = entry.Get()) intro.Insert(t1, ScaleIn(t));
    // Begins when the share text has finished scaling in, since the count animates that same
    // scale. Without the text there is nothing to count on, and CountReward is not called.
    if (txtRewardPerWinner) intro.Insert(t1 + scaleInDuration, CountReward(perWinner));
    for (const auto& entry : sharingGroup)
        if (Transform* t = entry.Get()) intro.Insert(t1 + delayAfterCoins, ScaleIn(t));
    const float t2 = t1 + delayAfterCoins + scaleInDuration + delayAfterSharing;
    float end = t2;
    for (int32_t k = 0; k < shown && k < static_cast<int32_t>(winnerProfiles.size()); ++k) {
        Transform* slot = TransformOf(winnerProfiles[k].Get());
        if (!slot) continue;
        // Slots start one interval apart and may overlap. With t2 at 2.0, an interval of 0.1 and a
        // scale-in of 0.3, the sixth starts at 2.5 and ends at 2.8.
        const float at = t2 + static_cast<float>(k) * winnerInterval;
        intro.Insert(at, ScaleIn(slot));
        end = std::max(end, at + scaleInDuration);
    }
    if (Transform* more = MoreWinnersTransform(); showMore && more) {
        // The label takes the next beat after the last portrait, as if it were one more slot.
        const float at = t2 + static_cast<float>(shown) * winnerInterval;
        intro.Insert(at, ScaleIn(more));
        end = std::max(end, at + scaleInDuration);
    }
    // The count may outlast the portraits, so the hint waits for the longer of the two. Claiming
    // opens at the same moment, and until then OnClaim ignores taps.
    const float t3 = std::max(end, intro.Duration()) + delayBeforeTapToClaim;
    if (Transform* tap = txtTapToClaim.Get()) intro.Insert(t3, ScaleIn(tap));
    intro.InsertCallback(t3, [this] { _canClaim = true; });
    _intro = intro;
    _hasIntro = true;
}

void SwampQuestRewardPopup::PlayTitle() {
    TitleAnimation* title = titleAnim.Get();
    if (!title) return;
    title->gameObject().SetActive(true);
    // Its own text again; a title without a text replays an empty one.
    std::string text;
    if (auto* own = title->gameObject().GetComponent<platform::Text>()) text = own->text();
    title->SetTextAndPlay(text);
}

// Halves go to the even neighbor: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2. The value must fit
// in 32 bits.
int32_t SwampQuestRewardPopup::RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    double rounded = floor;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1.0;
    return static_cast<int32_t>(rounded);
}

// Builds the share's part of the intro: pop up, count with sound, settle back, then the particle
// effect. It returns the sequence for PlayIntro to insert and needs the share text to exist.
platform::Sequence SwampQuestRewardPopup::CountReward(int32_t amount) {
    platform::Text* share = txtRewardPerWinner.Get();
    Transform* shareTransform = TransformOf(share);
    // The recorded scale, not the current one: PlayIntro has already set the text to scale 0 when
    // this is built.
    const Vector3 scale = TargetScale(shareTransform);
    platform::Ref<platform::Text> text(share);
    SwampQuestCountSound* sound = _countSound.get();

    platform::Sequence count = platform::Tweens::Sequence();
    count.Append(platform::DOScale(shareTransform, scale * countPopScale, countScaleUpDuration)
                     .SetEase(platform::Ease::OutQuad));
    count.AppendCallback([sound] { sound->Begin(0); });
    // Shared by the tween's setter and its update callback, because both run long after this
    // method has returned.
    auto value = std::make_shared<float>(0.f);
    const float ting = tingDelay;
    // The lower bound keeps the tween from having no length when the configured duration is zero
    // or negative.
    count.Append(platform::Tweens::Float(0.f, static_cast<float>(amount), std::max(0.01f, countDuration),
                                         [value](float v) { *value = v; })
                     .SetEase(countEase)
                     .OnUpdate([text, sound, value] {
                         const int32_t shown = RoundHalfEven(*value);
                         if (platform::Text* t = text.Get()) t->SetText(std::to_string(shown));
                         sound->Tick(shown);
                     })
                     .OnComplete([text, sound, amount, ting] {
                         // Writes the integer itself, since the tween counts in float, which
                         // cannot hold every whole number above 16,777,216: 16,777,217 would end
                         // as 16,777,216.
                         if (platform::Text* t = text.Get()) t->SetText(std::to_string(amount));
                         sound->End(ting);
                     }));
    count.Append(platform::DOScale(shareTransform, scale, countScaleDownDuration).SetEase(platform::Ease::InQuad));
    count.AppendCallback([this, shareTransform] { PlayRewardFx(shareTransform); });
    return count;
}

// Centers the effect on the given place and restarts it.
void SwampQuestRewardPopup::PlayRewardFx(platform::Transform* place) {
    platform::ParticleSystem* fx = rewardFx.Get();
    if (!fx) return;
    if (platform::RectTransform* rect = RectOfTransform(place)) {
        Vector3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonal opposites, so their mean is the center whatever the pivot:
        // (0, 0) and (4, 2) give (2, 1). A place that is no rectangle gives its position, and none
        // at all leaves the effect where it was.
        fx->transform().SetPosition((corners[0] + corners[2]) * 0.5f);
    } else if (place) {
        fx->transform().SetPosition(place->position());
    }
    fx->gameObject().SetActive(true);
    // Particles left from an earlier run are removed first, so a repeated show starts the burst
    // from the beginning.
    fx->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
    fx->Clear(true);
    fx->Play(true);
}

// May be called at any time, also with no intro running: both PlayIntro and OnDisable do so. After
// the sequence it also ends the tweens still attached to individual targets, then leaves an empty
// handle so that a finished intro is not killed again.
void SwampQuestRewardPopup::KillAnim() {
    if (_hasIntro && _intro.IsActive()) _intro.Kill();
    _intro = platform::Sequence();
    _hasIntro = false;
    _countSound->Stop();
    for (Transform* target : AllTargets()) platform::DOKill(target);
}

// ---- claim ----

void SwampQuestRewardPopup::OnClaim() {
    SwampQuestEvent* swampEvent = Event();
    // Refuses a claim before the hint's time, a second one, and one without an event. The flag is
    // set before any other call, so a tap arriving during the claim is refused too.
    if (!_canClaim || _claimed || !swampEvent) return;
    _claimed = true;
    const std::shared_ptr<SwampQuestState> state = swampEvent->State();
    const std::string placement = SwampQuestTracking::Placement(state ? state->stage : 1);
    // Saved as claimed before any coin is granted: a crash in between loses the share, never pays
    // it twice, and a second tap or a reopened popup finds nothing left to claim.
    const int32_t amount = swampEvent->ClaimReward();
    // A claim that yields 0 grants nothing and flies nothing; the popup just hides.
    if (amount > 0) {
        // Holds the coin bar at its old number while the balance is already higher, until the
        // coins arrive. Every way on has to release it: the catch below, the early return in
        // FlyCoins, or a callback of the flight.
        TempData::IsPauseUpdateCoinBar = true;
        bool granted = true;
        try {
            RewardUtils::GrantRewards({Reward(Reward::Type::Coins, amount)}, SwampQuestTracking::ResourceEarnReason,
                                      placement, /*doCard=*/true, /*participatesInStampCard=*/false,
                                      /*showStampCardPopup=*/true);
        } catch (const std::exception& e) {
            granted = false;
            TempData::IsPauseUpdateCoinBar = false;
            platform::Debug::LogError("[SwampQuest] granting the prize of " + std::to_string(amount) +
                                      " coins failed: " + e.what());
        }
        if (granted) FlyCoins();
    }
    Hide();
}

void SwampQuestRewardPopup::FlyCoins() {
    HomeController* controller = HomeController::Instance();
    HomeFrame* home = controller ? controller->HomeFrame() : nullptr;
    // Without a home screen, any resources bar in the scene serves as the target.
    ResourcesBar* bar = home ? home->GetCurrentCoinBar() : platform::FindObjectOfType<ResourcesBar>();
    Transform* start = coinFlyFrom ? TransformOf(coinFlyFrom.Get()) : TransformOf(txtRewardPerWinner.Get());
    platform::GameObject* coinIcon = bar ? bar->ObjCoin() : nullptr;
    if (!bar || !coinIcon || !start || !platform::FindObjectOfType<SplashItem>()) {
        // Nothing to fly: the coins are granted, the bar shows them at once.
        TempData::IsPauseUpdateCoinBar = false;
        return;
    }
    // The popup hides right after this method, so the callbacks capture no pointer to it, and they
    // test the home screen and the bar again when they run.
    platform::Ref<HomeFrame> homeRef(home);
    platform::Ref<ResourcesBar> barRef(bar);
    // Input is blocked and the flag raised before the flight starts; the final callback undoes
    // both, so a flight that ends at once still leaves them cleared.
    if (home) home->BlockInput();
    gFlyingCoins = true;
    SplashItem::SplashCoin(
        std::max(1, coinFlyCount), &start->gameObject(), coinIcon, 0.3f,
        [barRef] {
            if (ResourcesBar* b = barRef.Get()) b->ShowVFX();
        },
        [] {
            if (SettingManager* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::earn_coin);
            TempData::IsPauseUpdateCoinBar = false;
        },
        [homeRef] {
            gFlyingCoins = false;
            if (HomeFrame* h = homeRef.Get()) h->UnblockInput();
        });
}

// ---- preview ----

void SwampQuestRewardPopup::Preview() {
    if (!platform::Application::isPlaying()) {
        platform::Debug::LogWarning("[SwampQuest] Preview Reward chỉ chạy trong Play mode");
        return;
    }
    gameObject().SetActive(true);
    // Marks the share as already claimed, so tapping claim or close in a preview pays nothing. The
    // next OnShow clears it.
    _claimed = true;
    _previewing = true;
    SwampQuestEvent* swampEvent = Event();
    const int32_t total = swampEvent ? swampEvent->TotalReward() : previewTotalReward;
    const int32_t others = std::max(0, previewOthers);
    const int32_t seed = platform::Random::Range(1, 2147483647);
    // Divides the prize among all winners, rounding up: 1000 with 2 others gives 1002 / 3 = 334.
    // The preview flag is needed only during this call, where WinnerIds reads it.
    Setup(total, (others + total) / (others + 1), others, seed);
    _previewing = false;
}

// ---- template ----

namespace {

using platform::GameObject;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

constexpr platform::Color kSwamp{0.22f, 0.47f, 0.33f, 1.f};
constexpr platform::Color kUserFrame{0.95f, 0.78f, 0.22f, 1.f};
// Winners beyond this many are counted in the label instead. The template's spots assume portraits
// 130 wide: the first at 65, half a portrait, and the others 140 apart, which is 130 plus the row
// spacing of 10.
constexpr int kWinnerSlots = 6;

using SwampQuestTemplateParts::Label;
using SwampQuestTemplateParts::Portrait;

// Builds the object tree and fills the popup's fields with its parts. The three groups decide what
// scales in together during the intro, and the initial texts of the sharing and more-winners
// labels become the formats that Awake keeps.
void BuildPopup(GameObject& root) {
    auto* popup = root.AddComponent<SwampQuestRewardPopup>();
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));
    GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1400});
    L::Apply(*panel, L::Paint("", L::Colored(kSwamp)));

    platform::Text* title = Label(*panel, "Title", {0, 600}, {800, 110}, "YOU WON!", 80);
    auto* titleAnim = title->gameObject().AddComponent<TitleAnimation>();
    titleAnim->texts.emplace_back(title);
    popup->titleAnim = titleAnim;

    platform::Text* prizeCaption = Label(*panel, "TxtPrizeCaption", {0, 470}, {700, 60}, "Prize pool", 44);
    popup->txtTotalReward = Label(*panel, "TxtTotalReward", {0, 400}, {700, 80}, "0", 64);
    popup->prizeGroup = {&prizeCaption->transform(), &popup->txtTotalReward->transform()};

    platform::Text* shareCaption = Label(*panel, "TxtShareCaption", {0, 280}, {700, 60}, "Your share", 44);
    popup->txtRewardPerWinner = Label(*panel, "TxtRewardPerWinner", {0, 190}, {700, 110}, "0", 96);
    popup->rewardGroup = {&shareCaption->transform(), &popup->txtRewardPerWinner->transform()};

    popup->txtSharing = Label(*panel, "TxtSharing", {0, 20}, {860, 140}, SwampQuestRewardPopup::SharingFallback, 44);
    SwampQuestProfileView* user = Portrait(*panel, "UserProfile", {0, -130}, 130.f);
    // Only a template key: the frame is made when the portrait first needs it, so it has to be
    // registered along with the popup.
    user->userDefaultFrame = SwampQuestRewardPopup::UserDefaultFrameTemplate;
    popup->userProfile = user;

    // The clip rectangle's left edge is its pivot, so its anchored x is where the row starts.
    GameObject* clip = UiTemplate::Child(*panel, "WinnersMask", {-400, -320}, {800, 130});
    platform::RectTransform* clipRect = UiTemplate::RectOf(*clip);
    clipRect->SetPivot({0.f, 0.5f});
    clip->AddComponent<platform::Image>();
    auto* mask = clip->AddComponent<platform::Mask>();
    mask->SetShowMaskGraphic(false);
    popup->winnersMask = clipRect;
    popup->winnersSoftMask = mask;
    GameObject* rowObject = UiTemplate::Child(*clip, "WinnersRow", {0, 0}, {800, 130});
    UiTemplate::RectOf(*rowObject)->SetPivot({0.f, 0.5f});
    auto* row = rowObject->AddComponent<platform::HorizontalLayoutGroup>();
    row->SetSpacing(10.f);
    popup->winnersRow = row;
    for (int i = 0; i < kWinnerSlots; ++i)
        popup->winnerProfiles.emplace_back(
            Portrait(*rowObject, "Winner" + std::to_string(i + 1), {65.f + 140.f * static_cast<float>(i), 0}, 130.f));
    popup->txtMoreWinners = Label(*panel, "TxtMoreWinners", {360, -320}, {120, 80}, "+{[PARAM_0]}", 52);
    // Holds the player's portrait beside the sentence, so both scale in together; StaticTargets
    // has to filter it out for that reason.
    popup->sharingGroup = {&popup->txtSharing->transform(), &user->transform()};

    popup->txtTapToClaim = &Label(*panel, "TxtTapToClaim", {0, -470}, {700, 60}, "Tap to claim", 40)->transform();

    KitButton* claim = UiTemplate::KitButtonChild(*panel, "BtnClaim", {0, -580}, {480, 150}, "CLAIM");
    L::Apply(claim->gameObject(), L::Paint("", L::Colored(P::Play)));
    popup->btnClaim = claim;
    SwampQuestTemplateParts::CloseButton(*popup, *panel, {400, 620});
    root.SetActive(false);
}

// The frame a player who wears the plain default frame is shown with here.
void BuildUserDefaultFrame(GameObject& root) { L::Apply(root, L::Fill("", {0, 0}, L::Colored(kUserFrame))); }

}  // namespace

// Registers both templates under their names. The portrait looks the second up by key, and without
// it the player's saved frame would stay in view.
void SwampQuestRewardPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) { BuildPopup(root); });
    UiTemplate::RegisterOnce(UserDefaultFrameTemplate, [](GameObject& root) { BuildUserDefaultFrame(root); });
}
