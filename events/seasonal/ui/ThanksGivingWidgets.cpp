/*
 * Draws the mission cards, the stage's list of cards and the stage's dish, and answers taps on
 * them. Progress and claim states are read from ThanksGivingService at each refresh, so the
 * widgets keep no progress of their own. A stage widget makes its cards once from the
 * configuration and passes their claims on to its own listener. A claim is made first and
 * announced afterwards; FinishAnim then flies the token, and the dish's SetFill and PlayGetToken
 * show its arrival. Cards must be given their mission by Init before UpdateState or a tap has any
 * effect.
 */
#include "events/seasonal/ui/ThanksGivingWidgets.h"

#include <string>
#include <utility>

#include "ads/RuzIRE.h"
#include "events/seasonal/ThanksGivingTrackingService.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

using Tracking = ThanksGivingTrackingService;

// An unset or destroyed reference is skipped, so a template may leave a part out without breaking
// the widget.
void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}

void Play(const platform::Ref<platform::ParticleSystem>& particle) {
    if (platform::ParticleSystem* p = particle.Get()) p->Play();
}

}  // namespace

// ---- mission card ----

float ThanksGivingMissionUI::FillAmount(int32_t counter, int32_t target) {
    // A mission whose target is 0 or less is reached from the start; dividing by it would draw
    // an infinite or undefined fill.
    if (target <= 0) return 1.f;
    // The cast avoids integer division, which would turn 3 of 4 into 0 instead of 0.75. The result
    // is not clamped here: 5 of 4 gives 1.25.
    return static_cast<float>(counter) / static_cast<float>(target);
}

void ThanksGivingMissionUI::Awake() {
    hookCard_.Bind(cardButton.Get(), this, &ThanksGivingMissionUI::OnClick);
    hookInfo_.Bind(missionInfoButton.Get(), this, &ThanksGivingMissionUI::OnClickInfo);
}

// The opening tween targets this card's transform and the hooks call back into this object, so
// both are released before it goes away.
void ThanksGivingMissionUI::OnDestroy() {
    StopOpenAnim();
    hookCard_.Unbind();
    hookInfo_.Unbind();
}

void ThanksGivingMissionUI::OnDisable() {
    // A card hidden while it fades in shows whole the next time.
    StopOpenAnim();
    // Stopping the tween leaves alpha and scale where they were, for instance half faded, so both
    // are set to their final values by hand.
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1.f);
    transform().SetLocalScale({1.f, 1.f, 1.f});
}

void ThanksGivingMissionUI::StopOpenAnim() {
    if (openAnim_) openAnim_.Kill();
    openAnim_.Reset();
}

// A null mission ends the setup early, and UpdateState, OnClick and OnClickInfo then do nothing.
// The card shares ownership of the mission, so the pointer stays valid for as long as the card
// uses it.
void ThanksGivingMissionUI::Init(const ThanksGivingStage& stage, std::shared_ptr<const ThanksGivingMission> mission) {
    mission_ = std::move(mission);
    stageId_ = stage.Id;
    if (!mission_) return;
    const std::string title =
        TMPLocalizeUtils::GetLocalizedString(mission_->GetMissionTitle(), std::to_string(mission_->targetAmount));
    for (const auto& ref : titleTexts)
        if (platform::Text* text = ref.Get()) text->SetText(title);
    // The template leaves all icons visible, so they are hidden first and then the one for this
    // type is shown.
    for (const auto& icon : missionIcons) SetShown(icon, false);
    // A negative type would become a huge unsigned number, so the single comparison below rejects
    // values on both sides of the range. An index in range whose reference is empty also ends in
    // the error log.
    const auto index = static_cast<size_t>(mission_->missionType);
    if (index < missionIcons.size() && missionIcons[index]) {
        SetShown(missionIcons[index], true);
    } else {
        platform::Debug::LogError("ThanksGivingMissionUI - no mission icon for type " +
                                  std::to_string(static_cast<int>(mission_->missionType)));
    }
}

void ThanksGivingMissionUI::UpdateState() {
    if (!mission_) return;
    // The counter belongs to the mission's type, not to the mission: two missions of one type show
    // the same count against their own targets, such as 3/5 and 3/10.
    const int32_t counter = ThanksGivingService::GetCurrentProgress(mission_->missionType);
    if (platform::Text* text = progressText.Get())
        text->SetText(std::to_string(counter) + "/" + std::to_string(mission_->targetAmount));
    if (platform::Image* fill = progressFillImage.Get())
        fill->SetFillAmount(FillAmount(counter, mission_->targetAmount));
    const bool claimable = ThanksGivingService::IsMissionClaimable(mission_.get());
    // Claimable wins over completed, so a mission for which the service reports both still shows
    // its token to collect. The three switches below therefore always show exactly one state.
    const bool completed = !claimable && ThanksGivingService::IsMissionCompleted(mission_.get());
    SetShown(claimableState, claimable);
    SetShown(completedState, completed);
    SetShown(normalState, !claimable && !completed);
}

// Alpha and scale drop to their starting values at once, not after the delay, so a card waiting
// for its turn is already invisible. The fade is joined to the scaling and runs beside it. Without
// a canvas group the card only grows.
void ThanksGivingMissionUI::OpenAnim(float delay) {
    StopOpenAnim();
    platform::CanvasGroup* group = canvasGroup.Get();
    if (group) group->SetAlpha(0.f);
    transform().SetLocalScale({OpenStartScale, OpenStartScale, 1.f});
    platform::Sequence sequence = platform::Tweens::Sequence(&transform());
    sequence.AppendInterval(delay);
    sequence.Append(platform::DOScale(&transform(), 1.f, OpenSeconds).SetEase(platform::Ease::OutBack));
    if (group) sequence.Join(platform::DOFade(group, 1.f, OpenSeconds));
    openAnim_ = sequence;
}

void ThanksGivingMissionUI::OnClickInfo() {
    // Only explains: a tap meant as a question never spends the claim nor joins the actions.
    if (!mission_) return;
    platform::GameObject* pivot = missionInfoButton ? &missionInfoButton->gameObject() : &gameObject();
    if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate()) tooltip->SetContent(mission_->GetDescription(), pivot);
}

void ThanksGivingMissionUI::OnClick() {
    if (!mission_) return;
    // Both states are read before the claim below, which may change them. The tracking counts a
    // claimable card and a claimed one alike as a completed mission.
    const bool claimable = ThanksGivingService::IsMissionClaimable(mission_.get());
    const bool completed = ThanksGivingService::IsMissionCompleted(mission_.get());
    Tracking::TrackAction(completed || claimable ? Tracking::PopupAction::MissionCompleted
                                                 : Tracking::PopupAction::MissionIncomplete);
    // Nothing to claim, so the tap explains why. The order matters: a locked stage is named before
    // anything else, then a dish already claimed, and only an open, unfinished mission gives its
    // description.
    if (!claimable) {
        std::string text;
        if (ThanksGivingService::IsMissionLocked(mission_.get()))
            text = TMPLocalizeUtils::GetLocalizedString(LockedStageTerm);
        else if (completed)
            text = TMPLocalizeUtils::GetLocalizedString(ClaimedDishTerm);
        else
            text = mission_->GetDescription();
        platform::GameObject* pivot = missionInfoButton ? &missionInfoButton->gameObject() : &gameObject();
        if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate()) tooltip->SetContent(text, pivot);
        return;
    }
    // Claim, redraw, then announce: listeners are called when the record and the card already show
    // the result, and they receive this card so that they can start its FinishAnim.
    ThanksGivingService::ClaimMission(mission_.get(), lastCompletion_);
    UpdateState();
    OnClaim.Invoke(this);
}

// Punches the token, then moves it to the target and hides it there. onCompleted also runs when
// the flight is impossible, so a flow waiting for the token goes on. The target's position is read
// once when the sequence is built; a target that moves later is not followed.
void ThanksGivingMissionUI::FinishAnim(platform::Transform* target, std::function<void()> onCompleted) {
    if (mission_) RuzIRE::AddTrackingEventFirebase(MissionEventPrefix + mission_->missionId);
    platform::Image* token = flameTokenImage.Get();
    platform::Transform* card = &transform();
    platform::Transform* lift = card->parent() && card->parent()->parent() ? card->parent()->parent() : nullptr;
    if (!token || !target || !lift) {
        if (onCompleted) onCompleted();
        return;
    }
    platform::Transform* flying = &token->transform();
    // The claimable state holding the token has normally been hidden by UpdateState by now, and a
    // child of a hidden object cannot show. Moving the token out makes it visible again, and
    // keeping its world position lets the flight start where the player saw it. As last sibling it
    // is drawn over the cards.
    flying->SetParent(lift, true);
    flying->SetAsLastSibling();
    token->gameObject().SetActive(true);
    // The sequence outlives this call, so it keeps a reference it can test instead of a bare
    // pointer to the picture.
    platform::Ref<platform::Image> ref(token);
    platform::Sequence sequence = platform::Tweens::Sequence(flying);
    sequence.Append(platform::DOPunchScale(flying, {1.f, 1.f, 1.f}, TokenPunchSeconds));
    sequence.Append(platform::DOMove(flying, target->position(), TokenFlightSeconds).SetEase(platform::Ease::InBack));
    sequence.OnComplete([ref, done = std::move(onCompleted)] {
        if (platform::Image* image = ref.Get()) image->gameObject().SetActive(false);
        if (done) done();
    });
}

// ---- stage widget ----

void ThanksGivingStageUI::Init(const ThanksGivingStage& stage) {
    // Cards are made once; a repeated call keeps the existing ones and does not add a second set
    // or a second subscription.
    if (!cards_.empty()) return;
    platform::Transform* parent = content ? content.Get() : &transform();
    for (const auto& mission : stage.GameMission) {
        if (!mission) continue;
        platform::GameObject* object = platform::Instantiate(missionTemplate, parent);
        ThanksGivingMissionUI* card = object ? object->GetComponent<ThanksGivingMissionUI>() : nullptr;
        // The same template serves every mission, so the loop stops at the first failure instead
        // of logging the same error for each one.
        if (!card) {
            platform::Debug::LogError("ThanksGivingStageUI - the card template \"" + missionTemplate +
                                      "\" has no mission card");
            return;
        }
        // The number counts cards made, not missions listed: for a list of mission, null, mission
        // the names are Mission0 and Mission1. It has to be read before the card is added.
        object->SetName("Mission" + std::to_string(cards_.size()));
        card->Init(stage, mission);
        card->OnClaim.Add(this, &ThanksGivingStageUI::ForwardClaim);
        cards_.emplace_back(card);
    }
}

void ThanksGivingStageUI::UpdateState() {
    for (const auto& ref : cards_)
        if (ThanksGivingMissionUI* card = ref.Get()) card->UpdateState();
}

void ThanksGivingStageUI::OpenAnim() {
    // Card n starts after n times CardOpenStagger, so the first opens at once and the third waits
    // two steps. A card that no longer exists still uses up its step, which keeps the rhythm of
    // the others.
    float delay = 0.f;
    for (const auto& ref : cards_) {
        if (ThanksGivingMissionUI* card = ref.Get()) card->OpenAnim(delay);
        delay += CardOpenStagger;
    }
}

// ---- dish ----

void ThanksGivingStageMealUI::Awake() { hookMeal_.Bind(mealButton.Get(), this, &ThanksGivingStageMealUI::OnClick); }

void ThanksGivingStageMealUI::OnDestroy() {
    if (fill_) fill_.Kill();
    hookMeal_.Unbind();
}

// Each path runs onCompleted: immediately, inside this call, when there is no picture or no
// animation, and after the tween otherwise. Callers must be ready for both.
void ThanksGivingStageMealUI::SetFill(float amount, bool animate, std::function<void()> onCompleted) {
    platform::Image* fill = progressFillImage.Get();
    // The running tween goes first on every path; left alive, it would overwrite an amount set
    // directly below.
    if (fill_) fill_.Kill();
    fill_.Reset();
    if (!fill) {
        if (onCompleted) onCompleted();
        return;
    }
    if (!animate) {
        fill->SetFillAmount(amount);
        if (onCompleted) onCompleted();
        return;
    }
    fill_ = platform::DOFillAmount(fill, amount, FillSeconds);
    fill_.OnComplete([done = std::move(onCompleted)] {
        if (done) done();
    });
}

// The handle is kept after the tween has ended, so holding one is not enough and its activity is
// asked as well.
bool ThanksGivingStageMealUI::IsFilling() const { return fill_ && fill_.IsActive(); }

void ThanksGivingStageMealUI::PlayAnimation(const std::string& name, bool loop) {
    platform::SkeletonGraphic* graphic = mealIconAnim.Get();
    if (!graphic) return;
    // The animation may be requested before the graphic has set itself up, and until then there is
    // no animation state to play on.
    if (!graphic->IsValid()) graphic->Initialize(false);
    if (platform::AnimationState* state = graphic->animationState()) state->SetAnimation(0, name, loop);
}

// Gives an empty string when there is no graphic, no state or nothing on track 0, the track
// PlayAnimation uses.
std::string ThanksGivingStageMealUI::CurrentAnimation() const {
    platform::SkeletonGraphic* graphic = mealIconAnim.Get();
    if (!graphic || !graphic->animationState()) return "";
    platform::TrackEntryPtr entry = graphic->animationState()->GetCurrent(0);
    return entry && entry->animation() ? entry->animation()->name() : "";
}

void ThanksGivingStageMealUI::PlayDone() {
    PlayAnimation(DoneAnimation, false);
    Play(completeStageParticle);
}

void ThanksGivingStageMealUI::PlayGetToken() {
    Play(getTokenParticle);
    // Punches the dish's picture alone, so the bar and the tooltip's anchor stay still; without a
    // picture the whole widget is punched.
    platform::Transform* dish = mealIconAnim ? &mealIconAnim->transform() : &transform();
    platform::DOPunchScale(dish, {TokenPunch, TokenPunch, TokenPunch}, TokenPunchSeconds);
}

void ThanksGivingStageMealUI::ShowProgress(bool shown) { SetShown(progressGroup, shown); }

void ThanksGivingStageMealUI::SetOpaque() {
    if (platform::SkeletonGraphic* graphic = mealIconAnim.Get()) {
        // Ends a fade begun by FadeOut, which registers the graphic as its target for this
        // purpose. Without the kill, the fade would pull the alpha down again after the colour is
        // restored.
        platform::DOKill(graphic);
        graphic->SetColor(platform::Color::white());
    }
}

void ThanksGivingStageMealUI::FadeOut(float seconds) {
    platform::SkeletonGraphic* graphic = mealIconAnim.Get();
    if (!graphic) return;
    platform::Ref<platform::SkeletonGraphic> ref(graphic);
    // Reads and writes the colour through a checked reference, so a graphic destroyed during the
    // fade is simply left alone. Only the alpha changes.
    platform::Tweens::ToAlpha(
        [ref] { return ref ? ref->color() : platform::Color::clear(); },
        [ref](platform::Color color) {
            if (ref) ref->SetColor(color);
        },
        0.f, seconds)
        .SetTarget(graphic);
}

void ThanksGivingStageMealUI::OnClick() {
    const auto payload = ThanksGivingService::FindPayLoad();
    // Stages before the current one are cooked: with currentStage 2, dishes 0 and 1 are, and dish
    // 2 is not. Without a record no dish counts as cooked.
    const bool cooked = payload && stageIndex < payload->currentStage;
    Tracking::TrackAction(cooked ? Tracking::PopupAction::MealCooked : Tracking::PopupAction::MealNotCooked);
    // A cooked dish has no reward left to announce, so the tap is only tracked.
    if (cooked) return;
    const ThanksGivingConfig* config = ThanksGivingService::Config();
    const std::optional<ThanksGivingStage> stage = config ? config->GetStage(stageIndex) : std::nullopt;
    std::vector<Reward> rewards;
    // A missing configuration, stage or reward list leaves the rewards empty, and the tooltip then
    // shows the text alone.
    if (stage && stage->reward.rewards) rewards = *stage->reward.rewards;
    platform::GameObject* pivot = tooltipPivot ? &tooltipPivot->gameObject() : &gameObject();
    if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate())
        tooltip->SetContent(TMPLocalizeUtils::GetLocalizedString(CompleteDishTerm), rewards, pivot, false, true);
}
