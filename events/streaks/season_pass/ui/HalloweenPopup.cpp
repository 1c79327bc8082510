// The pumpkin screen: its showing (with the stage-up animation), the pumpkins and the reward
// preview, the taps, the buttons and the card-pack hide. The templates are in
// HalloweenPopupTemplates.cpp.
#include "events/streaks/season_pass/ui/HalloweenPopup.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/RuzIRE.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/EventService.h"
#include "events/HalloweenPayload.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "events/streaks/season_pass/HalloweenConfig.h"
#include "events/streaks/season_pass/HalloweenService.h"
#include "events/streaks/season_pass/ui/HalloweenBreakRewardPopup.h"
#include "events/streaks/season_pass/ui/HalloweenTutorialPopup.h"
#include "framework/time/TrustTimeProvider.h"
#include "framework/util/CoroutineUtils.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "home/widgets/ButtonPlayHome.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

// The one feature key behind the record lookup and the open, show and close pushes, so that they
// all land on the same feature.
constexpr FeatureType kFeature = FeatureType::halloween_pinata;

// May give null, so callers test the record before they use it.
FeatureData* Feature() {
    return Metricove::Data().GetFeatureData(kFeature);
}

// Records that the player went on from this screen; inspect marks the taps that look at something
// (a pumpkin, the tutorial, a card pack) and stays false for the play button. Play and continue
// call it before OnClose, which reports a close on the same record, so keep that order.
void Proceed(bool inspect) {
    FeatureData* feature = Feature();
    if (!feature) return;
    feature->SetFirstAction(FeatureAction::proceed);
    if (inspect) feature->SetInspect();
}

// An empty reference is skipped, so a template may leave out a part without the callers having to
// test for it.
template <class T>
void SetShown(const platform::Ref<T>& ref, bool shown) {
    if (T* component = ref.Get()) component->gameObject().SetActive(shown);
}
void SetShown(const platform::Ref<platform::GameObject>& ref, bool shown) {
    if (platform::GameObject* object = ref.Get()) object->SetActive(shown);
}

// The term with its one number put in for "{0}".
std::string FormatTerm(const char* term, int32_t number) {
    std::string text = TMPLocalizeUtils::GetLocalizedString(term);
    const std::string param = "{0}";
    // Replaces the first placeholder only: "Stage {0}" with 4 gives "Stage 4". A translation
    // without the placeholder is returned unchanged.
    if (const size_t at = text.find(param); at != std::string::npos)
        text.replace(at, param.size(), std::to_string(number));
    return text;
}

const char* YesNo(bool value) {
    return value ? "True" : "False";
}

// The claimed list holds stage numbers counted from 1, while the pumpkin buttons count from 0. No
// order of the list is assumed, hence the plain search.
bool IsClaimed(const HalloweenPayload& payload, int32_t stage) {
    return std::find(payload.claimed.begin(), payload.claimed.end(), stage) != payload.claimed.end();
}

// Gives 0 when there is no config, which OnShow treats as missing data.
int32_t MaxStage() {
    const HalloweenConfig* config = HalloweenConfig::Instance();
    return config ? config->GetMaxStage() : 0;
}

// The tutorial is a frame of its own, pushed by OpenTutorial. The clock's closings call this
// before hiding the popup, or the tutorial would stay open without it.
void HideActiveTutorial() {
    FrameManager* frames = FrameManager::Instance();
    HalloweenTutorialPopup* tutorial = frames ? frames->CheckShowingFrame<HalloweenTutorialPopup>() : nullptr;
    if (tutorial && tutorial->gameObject().activeInHierarchy()) tutorial->Hide();
}

void HideRewardTooltip() {
    // Uses Instance() and not the GetOrCreate() of ClickPumpkin, because hiding has no need of a
    // new container.
    if (TooltipContainer* tooltip = TooltipContainer::Instance()) tooltip->Hide();
}

}  // namespace

// ---- rules ----

float HalloweenPopup::ProgressFill(int32_t stage, int32_t maxStage, int32_t candies, int32_t thresholdAtStage,
                                   int32_t requiredNext) {
    // Whole stages give the base and the candies towards the next stage add a part of
    // CurrentStageShare. Stage 2 of 8 with threshold 30, 40 candies and 20 required gives 2/8 =
    // 0.25 plus CurrentStageShare * 10/20. The guard here and the max with 1 below keep both
    // divisions away from zero, and the clamp holds the sum in 0..1.
    if (maxStage <= 0) return 0.f;
    const float stages = static_cast<float>(stage) / static_cast<float>(maxStage);
    const float inStage =
        static_cast<float>(candies - thresholdAtStage) / static_cast<float>(std::max(requiredNext, 1));
    return std::clamp(stages + CurrentStageShare * inStage, 0.f, 1.f);
}

// Looks forward only: with stages 1, 2 and 4 claimed and 2 the latest of five, it gives 3. An
// unclaimed stage before claimedStage is not considered. With no list, or nothing unclaimed ahead,
// it gives the next stage, held at maxStage, so claiming 8 of 8 stays on 8.
int32_t HalloweenPopup::GetPreviewStageAfterClaim(int32_t claimedStage, int32_t maxStage,
                                                  const std::vector<int32_t>* claimed) {
    if (claimed)
        for (int32_t s = claimedStage + 1; s <= maxStage; ++s)
            if (std::find(claimed->begin(), claimed->end(), s) == claimed->end()) return s;
    return std::min(claimedStage + 1, maxStage);
}

// An empty sequence with 3 gives "3", and "3" with 5 gives "3,5". A result of exactly the maximum
// length is accepted; a longer one gives nullopt, so a stage number is never cut in the middle.
std::optional<std::string> HalloweenPopup::AppendedActionSequence(const std::string& sequence,
                                                                  int32_t stage) {
    std::string next = sequence.empty() ? std::to_string(stage) : sequence + "," + std::to_string(stage);
    if (next.size() > MAX_ACTION_SEQUENCE_LENGTH) return std::nullopt;
    return next;
}

// Decides where each reward is drawn: avatar and frame in the profile slot, boosters in their own
// area if it is used, and the rest, in config order, in the ordinary cells. It touches no widgets;
// RefreshRewardGroup applies the plan.
HalloweenPopup::RewardPlan HalloweenPopup::PlanRewards(const std::vector<Reward>& rewards) {
    RewardPlan plan;
    auto isBooster = [](Reward::Type type) {
        return std::find(BoosterTypes.begin(), BoosterTypes.end(), type) != BoosterTypes.end();
    };
    bool everyBooster = true;
    for (size_t k = 0; k < BoosterTypes.size(); ++k) {
        // Entry k of the plan belongs to BoosterTypes[k], whatever the order of the rewards; the
        // first reward of that type is taken.
        auto found = std::find_if(rewards.begin(), rewards.end(),
                                  [&](const Reward& reward) { return reward.type == BoosterTypes[k]; });
        if (found == rewards.end()) {
            everyBooster = false;
            continue;
        }
        plan.boosters[k] = *found;
    }
    // One missing booster type is enough to turn the area off. The size test counts all rewards of
    // the stage, profile ones included.
    plan.useBoosterArea = everyBooster && rewards.size() >= MIN_REWARD_FOR_AREA_ITEM;
    // Drops the boosters found so far, since without the area the loop below sends them to the
    // ordinary cells.
    if (!plan.useBoosterArea) plan.boosters = {};
    for (const Reward& reward : rewards) {
        // The two flags are set before the profile test below, which skips such a reward and would
        // otherwise leave its slot hidden.
        if (reward.type == Reward::Type::Avatar) plan.hasAvatar = true;
        if (reward.type == Reward::Type::Frame) plan.hasFrame = true;
        if (HalloweenService::IsProfileReward(reward)) continue;
        if (plan.useBoosterArea && isBooster(reward.type)) continue;
        plan.resources.push_back(reward);
    }
    return plan;
}

// Hand-set icon scale and offset for the reward cells. For a type without an entry ShowCell falls
// back to DefaultIconScale and does not call SetIconPos.
std::optional<HalloweenPopup::IconLayout> HalloweenPopup::TryGetResourceIconLayout(Reward::Type type) {
    if (RewardTypeCardExtension::IsCardPackRewardType(type)) return IconLayout{0.37f, {-2.1f, 7.8f}};
    switch (type) {
        case Reward::Type::Coins:
            return IconLayout{0.6f, {-6.9f, -0.5f}};
        case Reward::Type::HeartTime:
            return IconLayout{0.4f, {0.f, 9.f}};
        case Reward::Type::AddSlot:
            return IconLayout{0.35f, {-13.7f, -3.5f}};
        case Reward::Type::Clean:
            return IconLayout{0.35f, {-28.9f, -4.3f}};
        case Reward::Type::MagicBox:
            return IconLayout{0.34f, {-11.f, -0.5f}};
        default:
            return std::nullopt;
    }
}

// ---- lifecycle ----

void HalloweenPopup::Awake() {
    hookPlay_.Bind(btnPlay.Get(), this, &HalloweenPopup::OnClickPlayButton);
    hookTutorial_.Bind(btnTutorial.Get(), this, &HalloweenPopup::OpenTutorial);
    hookClose_.Bind(btnClose.Get(), this, &HalloweenPopup::OnClose);
    pumpkinClicks_.clear();
    pumpkinClicks_.reserve(btnsPumpkin.size());
    for (size_t i = 0; i < btnsPumpkin.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        // The delegate is stored even when the button reference is empty, so that
        // pumpkinClicks_[i] stays paired with btnsPumpkin[i]. OnDestroy needs that same delegate
        // to remove it from the button.
        pumpkinClicks_.emplace_back([this, index] { ClickPumpkin(index); });
        if (KitButton* button = btnsPumpkin[i].Get()) button->OnClicked.Add(pumpkinClicks_.back());
    }
    // Has to be read before the first RefreshUI, which may overwrite the label with the continue
    // text; this copy is how the play text comes back.
    if (platform::Text* label = txtPlay.Get()) playLabelDefault = label->text();
    // Built once, so that OnEnable adds and OnDisable removes the same delegate.
    onTrustedTime_ = platform::Delegate<>(this, &HalloweenPopup::OnTrustedTime);
}

void HalloweenPopup::OnDestroy() {
    hookPlay_.Unbind();
    hookTutorial_.Unbind();
    hookClose_.Unbind();
    // Both sizes are checked because pumpkinClicks_ is empty if Awake has not run.
    for (size_t i = 0; i < btnsPumpkin.size() && i < pumpkinClicks_.size(); ++i)
        if (KitButton* button = btnsPumpkin[i].Get()) button->OnClicked.Remove(pumpkinClicks_[i]);
    pumpkinClicks_.clear();
    if (platform::Image* fill = progressFill.Get()) platform::Tweens::Kill(fill);
    // The fade started in Hide holds a raw pointer to the skeleton, so it must not outlive this
    // object.
    if (platform::SkeletonGraphic* skeleton = skeletonGraphic.Get()) platform::Tweens::Kill(skeleton);
}

void HalloweenPopup::OnEnable() {
    if (TrustTimeProvider::Exists()) {
        // The provider is remembered so that OnDisable unsubscribes from the one subscribed to
        // here, without looking the singleton up again.
        clock = TrustTimeProvider::Instance();
        if (TrustTimeProvider* provider = clock.Get()) provider->OnTrustedTime.Add(onTrustedTime_);
    }
}

void HalloweenPopup::OnDisable() {
    if (TrustTimeProvider* provider = clock.Get()) provider->OnTrustedTime.Remove(onTrustedTime_);
    clock.Reset();
    // The opener's action lasts until the popup is disabled; it has to be given again through Init
    // for a later showing.
    onClaimedAction = nullptr;
    // A stage-up cut off here never reaches its end: the next showing starts from the record.
    if (platform::Image* fill = progressFill.Get()) platform::Tweens::Kill(fill);
    // The killed fill tween would have led to the step that lifts the mask, so the mask is lifted
    // here.
    SetBlockInput(false);
    // Disabled while hidden for a card pack: the group is restored here, or the next showing would
    // be transparent and take no taps. Clearing the flag also turns a late ShowAfterCardPack into
    // a no-op.
    if (isHiddenForCardPack) {
        isHiddenForCardPack = false;
        if (platform::CanvasGroup* group = Group()) {
            group->SetAlpha(1.f);
            group->SetInteractable(true);
            group->SetBlocksRaycasts(true);
        }
    }
}

void HalloweenPopup::Init(std::function<void()> action) {
    onClaimedAction = std::move(action);
}

// Adds the component when the object has none; HideForCardPack and ShowAfterCardPack use the
// result without a null test.
platform::CanvasGroup* HalloweenPopup::Group() {
    platform::CanvasGroup* group = GetComponent<platform::CanvasGroup>();
    return group ? group : gameObject().AddComponent<platform::CanvasGroup>();
}

// The mask's own active flag is the state, with no second bool to keep in step. Without a mask in
// the template this is false even during a stage-up.
bool HalloweenPopup::IsBlockingInput() const {
    const platform::GameObject* mask = maskBlockInputObject.Get();
    return mask && mask->activeSelf();
}

void HalloweenPopup::SetBlockInput(bool blocked) {
    SetShown(maskBlockInputObject, blocked);
}

// ---- showing ----

float HalloweenPopup::FillFor(int32_t stage, int32_t maxStage, int32_t candies) const {
    // The cost of the next stage is stage + 1; without a config 1 stands in for it.
    const HalloweenConfig* config = HalloweenConfig::Instance();
    const int32_t required = config ? config->GetTokenRequiredAt(stage + 1) : 1;
    return ProgressFill(stage, maxStage, candies, HalloweenService::ThresholdAt(stage), required);
}

void HalloweenPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    if (platform::SkeletonGraphic* skeleton = skeletonGraphic.Get()) {
        // Hide fades the skeleton to zero on all four channels, so the full white is put back
        // here. The kill comes first because a fade still running would overwrite the colour.
        platform::Tweens::Kill(skeleton);
        skeleton->SetColor(platform::Color::white());
    }
    FrameBase::OnShow(std::move(onCompleted), instant);

    RuzIRE::AddTrackingEventFirebase("pumpkin_smash_popup_open");
    FeatureData* feature = Feature();
    // Counted before TrackFeatureShow, which decides from OpenIndex whether to send the show
    // event.
    if (feature) feature->IncreaseOpenIndex();
    TrackFeatureShow(feature);
    Metricove::PushFeatureOpen(kFeature);

    SetBlockInput(false);
    // A fallback that lifts the mask even if the stage-up never gets to its end. The time has to
    // be longer than the delay, the fill and half the effect together, or taps would come through
    // during the animation.
    CoroutineUtils::WaitInvoke(this, BlockerSafetySeconds, [this] { SetBlockInput(false); });
    // Set by the last OnClose; left true, it would make the close button do nothing in this
    // showing and OnTrustedTime return at once.
    isClicked = false;
    actionSequence.clear();

    const HalloweenPayload* payload = HalloweenService::FindPayload();
    const int32_t maxStage = MaxStage();
    // Without the data the popup stays open as the template or the last showing left it; the stage
    // drawing and the end-of-event check below are skipped.
    if (!payload || maxStage <= 0) {
        platform::Debug::LogError(std::string("hallo_ween: show popup nhung thieu du lieu. payload=") +
                                  YesNo(payload != nullptr) + ", max_stage=" + std::to_string(maxStage));
        return;
    }
    const int32_t candies = payload->candies;
    const int32_t cur = HalloweenService::CurrentStage();
    const int32_t since = TempData::PreHalloweenTokenCollectedForPopup;
    // Takes the candies won since the last animation off the total to find the stage the player
    // last saw. With thresholds 20 and 45, 50 candies and 15 new ones, it goes from 35 (stage 1)
    // to 50 (stage 2) and animates; with 3 new ones both are stage 2 and nothing animates.
    const int32_t pre = HalloweenService::ConvertToStage(candies - since);
    if (TempData::UseUpdateHalloweenTokenCollectPopup && pre < cur) {
        StartStageUp(maxStage, pre, cur, candies, since);
    } else {
        // No new stage: the candies won keep adding up until a showing animates one.
        if (platform::Image* fill = progressFill.Get()) fill->SetFillAmount(FillFor(cur, maxStage, candies));
        RefreshUI(maxStage, cur);
    }
    // Done last, as it may hide the popup again: the base showing and the first drawing have been
    // started by then.
    if (HalloweenService::IsEventTimeOver()) CallbackEndHalloweenSession();
}

void HalloweenPopup::StartStageUp(int32_t maxStage, int32_t pre, int32_t cur, int32_t candies,
                                  int32_t sinceLastAnimation) {
    // The first argument is the stage to preview, so a showing opens on the last stage's rewards.
    // The second is still the old stage, so the badges and loops of the new pumpkins wait until
    // the bar has filled.
    RefreshUI(maxStage, pre);
    SetBlockInput(true);
    platform::Image* fill = progressFill.Get();
    if (fill) {
        platform::Tweens::Kill(fill);
        // The bar starts where it stood before the new candies, so the tween covers just what was
        // won.
        fill->SetFillAmount(FillFor(pre, maxStage, candies - sinceLastAnimation));
    }
    // Cleared before the wait: a showing cut off meanwhile does not animate the same stages again.
    TempData::UseUpdateHalloweenTokenCollectPopup = false;
    TempData::PreHalloweenTokenCollectedForPopup = 0;

    // The steps below run after waits and may find the popup destroyed; each goes through this
    // reference and not through a raw this.
    platform::Ref<HalloweenPopup> self(this);
    // The end of the animation: redraws with the new stage, plays the effect on the newest pumpkin
    // and then lifts the mask. It is reached from the tween's completion or, without a bar,
    // directly.
    auto landed = [self, maxStage, cur] {
        HalloweenPopup* popup = self.Get();
        if (!popup) return;
        popup->RefreshUI(maxStage, cur);
        platform::ParticleSystem* effect = popup->vfx_active.Get();
        // Stage numbers start at 1 and buttons at 0. When several stages were passed, only the
        // highest gets the effect: from 1 to 3 it is placed on index 2.
        const size_t at = static_cast<size_t>(cur - 1);
        if (effect && at < popup->btnsPumpkin.size())
            if (KitButton* pumpkin = popup->btnsPumpkin[at].Get())
                effect->transform().SetPosition(pumpkin->transform().position());
        float unblock = 0.f;
        if (effect) {
            effect->gameObject().SetActive(true);
            effect->Play();
            // Taps come back halfway through the effect, after 1 second of a 2 second one. Without
            // an effect the wait is 0.
            unblock = effect->main().duration / 2.f;
        }
        CoroutineUtils::WaitInvoke(popup, unblock, [self] {
            if (HalloweenPopup* shown = self.Get()) shown->SetBlockInput(false);
        });
    };
    // Worked out now, so the bar ends on the candies this showing began with.
    const float target = FillFor(cur, maxStage, candies);
    CoroutineUtils::WaitInvoke(this, StageUpDelaySeconds, [self, target, landed] {
        HalloweenPopup* popup = self.Get();
        platform::Image* bar = popup ? popup->progressFill.Get() : nullptr;
        // Without a bar the end step must still run, since it draws the new stage and lifts the
        // mask.
        if (!bar) {
            landed();
            return;
        }
        platform::DOFillAmount(bar, target, StageUpFillSeconds).OnComplete(landed);
    });
}

void HalloweenPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    if (platform::SkeletonGraphic* skeleton = skeletonGraphic.Get()) {
        platform::Tweens::Kill(skeleton);
        // The pumpkin skeleton gets its own fade next to the base hide. SetTarget ties the tween
        // to the skeleton, which is how Tweens::Kill(skeleton) finds it in OnShow, OnDestroy and a
        // repeated Hide.
        platform::Tweens::To([skeleton] { return skeleton->color(); },
                             [skeleton](platform::Color color) { skeleton->SetColor(color); },
                             platform::Color{0.f, 0.f, 0.f, 0.f}, HideFadeSeconds)
            .SetTarget(skeleton);
    }
    HideRewardTooltip();
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
}

// ---- pumpkins and the preview ----

void HalloweenPopup::RefreshUI(int32_t pumpkin, int32_t currentStage) {
    // pumpkin is the stage whose title and rewards are previewed; currentStage is the reached
    // stage, which drives the badges and loops. They differ often: a tap on stage 5 with 3 reached
    // calls this with 5 and 3.
    const HalloweenPayload* payload = HalloweenService::FindPayload();
    if (!payload) {
        platform::Debug::LogError("hallo_ween: refresh popup nhung payload = null");
        return;
    }
    const int32_t maxStage = MaxStage();
    previewStage_ = pumpkin;
    if (platform::Text* title = txtTitle.Get())
        title->SetText(pumpkin == maxStage ? TMPLocalizeUtils::GetLocalizedString(TitleMaxTerm)
                                           : FormatTerm(TitleTerm, pumpkin));
    RefreshRewardGroup(pumpkin);

    const int32_t buttons = static_cast<int32_t>(btnsPumpkin.size());
    for (int32_t i = 0; i < buttons; ++i) {
        const size_t at = static_cast<size_t>(i);
        const bool claimed = IsClaimed(*payload, i + 1);
        if (KitButton* button = btnsPumpkin[at].Get()) {
            // A claimed pumpkin is switched off on both the kit button and the engine button
            // inside it.
            button->SetEnabled(!claimed);
            if (platform::Button* inner = button->UiButton()) inner->SetEnabled(!claimed);
        }
        if (at < tickObjs.size()) SetShown(tickObjs[at], claimed);
        // i is one below the stage number, so i < currentStage means reached: with currentStage 3,
        // indexes 0, 1 and 2 qualify. The badge marks a reached stage whose reward still waits.
        if (at < notiObjs.size()) SetShown(notiObjs[at], !claimed && i < currentStage);
        if (at < vfxs_loop.size())
            if (platform::ParticleSystem* loop = vfxs_loop[at].Get()) {
                const bool plays = !claimed && i < currentStage && i < buttons;
                loop->gameObject().SetActive(plays);
                if (plays) {
                    // A loop that already plays is left alone, so a refresh does not make it start
                    // over.
                    if (!loop->isPlaying()) loop->Play();
                } else {
                    loop->Stop(true, platform::ParticleSystemStopBehavior::StopEmittingAndClear);
                }
            }
    }

    // Asks the service and not the currentStage argument, so during a stage-up to the last stage
    // the button already says continue. OnClickPlayButton branches on this flag.
    isContinueMode = HalloweenService::CurrentStage() >= maxStage;
    SetShown(btnPlay, true);
    SetShown(btnGray, false);
    if (platform::Text* label = txtPlay.Get())
        label->SetText(isContinueMode ? TMPLocalizeUtils::GetLocalizedString(ContinueTerm)
                                      : playLabelDefault);
}

void HalloweenPopup::CacheRewardSlots() {
    if (hasCachedSlots_) return;
    // Set before the search, so the children are walked once even if nothing is found. Cells added
    // to the group later are not picked up.
    hasCachedSlots_ = true;
    resourceSlots.clear();
    areaBoosterSlots.clear();
    if (platform::GameObject* group = rewardGroup.Get()) {
        platform::Transform& parent = group->transform();
        for (int i = 0; i < parent.childCount(); ++i) {
            platform::GameObject& child = parent.GetChild(i)->gameObject();
            // These two children have their own handling in RefreshRewardGroup; taken as ordinary
            // cells they would be filled twice.
            if (&child == avatarFrameSlot.Get() || &child == areaItemObject.Get()) continue;
            if (ResourcesItem* cell = child.GetComponent<ResourcesItem>()) resourceSlots.push_back(cell);
        }
    }
    // Searches inactive children too, since the area may be hidden when the cache is built.
    if (platform::GameObject* area = areaItemObject.Get())
        areaBoosterSlots = area->GetComponentsInChildren<ResourcesItem>(true);
    if (resourceSlots.empty())
        platform::Debug::LogError("hallo_ween: group thuong khong tim thay resource item nao");
}

void HalloweenPopup::RefreshRewardGroup(int32_t stage) {
    // Without a config the reward list is empty, which hides the profile slot, the booster area
    // and the ordinary cells.
    const HalloweenConfig* config = HalloweenConfig::Instance();
    const std::vector<Reward> rewards =
        config ? config->GetStage(stage).rewardPreview.rewards : std::vector<Reward>{};
    CacheRewardSlots();
    const RewardPlan plan = PlanRewards(rewards);

    SetShown(avatarRewardObject, plan.hasAvatar);
    SetShown(frameRewardObject, plan.hasFrame);
    SetShown(avatarFrameSlot, plan.hasAvatar || plan.hasFrame);

    SetShown(areaItemObject, plan.useBoosterArea);
    // Cell k shows BoosterTypes[k], so the order of the cells under the area has to match that
    // array.
    for (size_t k = 0; k < areaBoosterSlots.size(); ++k) {
        ResourcesItem* cell = areaBoosterSlots[k];
        const bool shows = plan.useBoosterArea && k < plan.boosters.size() && plan.boosters[k];
        cell->gameObject().SetActive(shows);
        if (shows) cell->SetSingle(plan.boosters[k]->type, plan.boosters[k]->amount, 1.f);
    }

    // Rewards beyond the number of cells are not drawn: with 5 rewards and 4 cells the fifth is
    // left out and this error tells of it.
    if (plan.resources.size() > resourceSlots.size())
        platform::Debug::LogError("hallo_ween: stage=" + std::to_string(stage) + " co " +
                                  std::to_string(plan.resources.size()) +
                                  " reward can slot nhung group chi co " +
                                  std::to_string(resourceSlots.size()) + " resource item, phan du bi bo qua");
    for (size_t i = 0; i < resourceSlots.size(); ++i) {
        ResourcesItem* cell = resourceSlots[i];
        if (i >= plan.resources.size()) {
            cell->gameObject().SetActive(false);
            continue;
        }
        cell->gameObject().SetActive(true);
        ShowCell(*cell, plan.resources[i]);
    }

    // The layout is rebuilt at once and not at the next frame, because AlignProfileRewardTexts
    // reads the final position of an amount text.
    if (platform::GameObject* group = rewardGroup.Get())
        if (platform::RectTransform* rect = group->GetComponent<platform::RectTransform>())
            platform::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    platform::Canvas::ForceUpdateCanvases();
    AlignProfileRewardTexts();
}

void HalloweenPopup::ShowCell(ResourcesItem& cell, const Reward& reward) {
    const std::optional<IconLayout> layout = TryGetResourceIconLayout(reward.type);
    const float scale = (layout ? layout->scale : DefaultIconScale) * 1.f;
    cell.SetSingle(reward.type, reward.amount, scale);
    cell.SetAmountTextPosX(0.f);
    if (layout) cell.SetIconPos(layout->position);
    const bool pack = RewardTypeCardExtension::IsCardPackRewardType(reward.type);
    if (pack) cell.SetPosNotiCardPack(CardPackNotiPos);
    // A pack can be tapped only if the template has the tooltip to open.
    const bool clickable = pack && cardPackTooltip;
    cell.SetClickable(clickable);
    if (clickable) {
        // The action outlives this call, while the reward belongs to a plan local to the caller;
        // hence the copied type and the reference to the cell.
        platform::Ref<ResourcesItem> target(&cell);
        const Reward::Type type = reward.type;
        cell.SetClickAction([this, target, type] {
            if (ResourcesItem* item = target.Get()) OpenCardPackTooltip(*item, type);
        });
    } else {
        // Cells are reused from stage to stage, so one that showed a pack before must lose its
        // action.
        cell.SetClickAction(nullptr);
    }
}

void HalloweenPopup::OpenCardPackTooltip(ResourcesItem& cell, Reward::Type type) {
    ToolTipIAPBonusReward* tooltip = cardPackTooltip.Get();
    CardConfigSO* cards = CardConfig::Config();
    if (!tooltip || !cards) return;
    const PackCardData* data = cards->GetPackCardDataByRewardType(type);
    if (!data) return;
    // Recorded after the lookups, so a tap that can open no tooltip does not count as an
    // inspection.
    Proceed(true);
    platform::Transform* anchor = cell.GetCardPackTooltipRoot();
    tooltip->ShowForChainOffer(anchor ? anchor->position() : cell.transform().position(), *data, 1, true);
}

void HalloweenPopup::AlignProfileRewardTexts() {
    // The texts are looked up once, inactive ones included, because the avatar and frame objects
    // are hidden at stages without them.
    if (!hasCachedProfileRewardTexts) {
        hasCachedProfileRewardTexts = true;
        auto firstText = [](const platform::Ref<platform::GameObject>& cell) -> platform::Text* {
            platform::GameObject* object = cell.Get();
            if (!object) return nullptr;
            std::vector<platform::Text*> texts = object->GetComponentsInChildren<platform::Text>(true);
            return texts.empty() ? nullptr : texts.front();
        };
        avatarRewardText = firstText(avatarRewardObject);
        frameRewardText = firstText(frameRewardObject);
    }
    const platform::Text* amount = nullptr;
    // The first visible cell with an amount text sets the height. With none, the profile texts
    // stay where they are.
    for (ResourcesItem* cell : resourceSlots)
        if (cell->gameObject().activeInHierarchy() && cell->amountText) {
            amount = cell->amountText.Get();
            break;
        }
    if (!amount) return;
    const float y = amount->transform().position().y;
    for (platform::Text* text : {avatarRewardText.Get(), frameRewardText.Get()}) {
        if (!text) continue;
        // World positions are used because the texts sit under different parents; x and z are
        // kept.
        platform::Vector3 at = text->transform().position();
        at.y = y;
        text->transform().SetPosition(at);
    }
}

// ---- taps ----

void HalloweenPopup::AddActionSequenceStep(int32_t stage) {
    // When the step does not fit, the sequence stays as it was and OnClose still sends what was
    // collected.
    if (std::optional<std::string> next = AppendedActionSequence(actionSequence, stage)) {
        actionSequence = std::move(*next);
        return;
    }
    platform::Debug::Log("hallo_ween: action_sequence bo qua step=" + std::to_string(stage) +
                         ", da cham gioi han " + std::to_string(MAX_ACTION_SEQUENCE_LENGTH));
}

// Three outcomes: a claimed stage does nothing more, an unreached one is previewed with the number
// of missing candies, and a reached one opens the smash popup.
void HalloweenPopup::ClickPumpkin(int32_t index) {
    HalloweenPayload* payload = HalloweenService::FindPayload();
    if (!payload) return;
    // Comes before the step is recorded, so a tap refused for a clock mismatch leaves no trace in
    // the action sequence.
    if (HalloweenService::_isTimeSkipper) {
        KitTooltipManager::Show(TMPLocalizeUtils::GetLocalizedString(MismatchTerm), MismatchTooltipSeconds);
        return;
    }
    const int32_t stage = index + 1;
    // Claimed and unreached stages are recorded too, and repeated taps repeat the number, as in
    // "4,4,2".
    AddActionSequenceStep(stage);
    Proceed(true);
    if (IsClaimed(*payload, stage)) {
        platform::Debug::Log("hallo_ween: claimed the reward at stage=" + std::to_string(stage));
        return;
    }
    const int32_t current = HalloweenService::CurrentStage();
    if (current < stage) {
        // The full distance to the tapped stage, not just to the next one: threshold 45 with 38
        // candies gives 7.
        const int32_t missing = HalloweenService::ThresholdAt(stage) - payload->candies;
        RefreshUI(stage, current);
        const size_t at = static_cast<size_t>(index);
        KitButton* pumpkin = at < btnsPumpkin.size() ? btnsPumpkin[at].Get() : nullptr;
        if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate(); tooltip && pumpkin)
            tooltip->SetContent(FormatTerm(CollectTerm, missing), &pumpkin->gameObject(), TooltipKey);
        return;
    }
    RuzIRE::AddTrackingEventFirebase("pumpkin_smash_stage_" + std::to_string(stage));
    FrameManager* frames = FrameManager::Instance();
    HalloweenBreakRewardPopup* smash = frames ? frames->Push<HalloweenBreakRewardPopup>(
                                                    [stage](HalloweenBreakRewardPopup* p) { p->Init(stage); })
                                              : nullptr;
    if (!smash) return;
    // Set after the push: showing a popup clears its hide callback.
    platform::Ref<HalloweenPopup> self(this);
    // Runs when the smash popup hides. The payload is fetched again so that the preview skips
    // stages claimed by then, while current is still the stage reached at the tap.
    smash->SetActionHide([self, stage, current](FrameBase*) {
        HalloweenPopup* popup = self.Get();
        if (!popup) return;
        if (popup->onClaimedAction) popup->onClaimedAction();
        const HalloweenPayload* now = HalloweenService::FindPayload();
        popup->RefreshUI(GetPreviewStageAfterClaim(stage, MaxStage(), now ? &now->claimed : nullptr),
                         current);
    });
}

// ---- buttons ----

void HalloweenPopup::OnClickPlayButton() {
    // Every stage is reached, so the button just closes. Unlike Play, this leaves onHidden in
    // place and the opener's follow-up runs.
    if (isContinueMode) {
        Proceed(false);
        OnClose();
        return;
    }
    Play();
}

void HalloweenPopup::Play() {
    RuzIRE::AddTrackingEventFirebase("pumpkin_smash_play");
    Proceed(false);
    if (ButtonPlayHome* play = platform::FindObjectOfType<ButtonPlayHome>())
        play->OnBtnPlayClick(PlayType::home);
    // The road into the level takes over: what the opener meant to do on the close does not run.
    onHidden = nullptr;
    OnClose();
}

void HalloweenPopup::OnClose() {
    // Lets one close through per showing, so a double tap sends one close event. The clock's
    // closings call Hide directly and send none.
    if (isClicked) return;
    isClicked = true;
    if (FeatureData* feature = Feature()) feature->SetFirstAction(FeatureAction::close);
    if (actionSequence.empty())
        Metricove::PushFeatureClose(kFeature);
    else
        Metricove::PushFeatureClose(kFeature, actionSequence);
    Hide();
}

void HalloweenPopup::OpenTutorial() {
    RuzIRE::AddTrackingEventFirebase("pumpkin_smash_info");
    Proceed(true);
    if (FrameManager* frames = FrameManager::Instance()) frames->Push<HalloweenTutorialPopup>();
}

void HalloweenPopup::TrackFeatureShow(FeatureData* data) {
    if (!data) return;
    // Whether sent or not, the showing ends with SetPushFeatureShow, which the next call reads
    // back through IsPushFeatureShow.
    if (!HalloweenService::ShouldSendFeatureShow(data->IsPushFeatureShow, data->OpenIndex)) {
        data->SetPushFeatureShow();
        return;
    }
    // Raised before the push below, which sends ShowIndex.
    data->IncreaseShowIndex();
    const int64_t now = HalloweenService::TrustedNowUnix();
    int64_t first = now;
    if (HalloweenPayload* payload = HalloweenService::FindPayload()) {
        // A value below 1 means no show has been stored yet. It is saved at the first one so that
        // later shows measure their hours from the same moment; at that first show, or without a
        // payload, both times are equal.
        if (payload->firstFeatureShowUnixTime < 1) {
            payload->firstFeatureShowUnixTime = now;
            HalloweenService::SavePayload(payload);
        }
        first = payload->firstFeatureShowUnixTime;
    }
    Metricove::PushFeatureShow(
        kFeature, FeatureShowOverride{data->ShowIndex, HalloweenService::FeatureShowTimeHours(first, now)});
    data->SetPushFeatureShow();
}

// ---- the card pack's hide ----

void HalloweenPopup::HideForCardPack() {
    // Only the canvas group changes and the object stays active, so OnDisable does not run and the
    // opener's action and the clock subscription survive the card pack.
    if (isHiddenForCardPack) return;
    isHiddenForCardPack = true;
    HideRewardTooltip();
    platform::CanvasGroup* group = Group();
    group->SetAlpha(0.f);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
}

void HalloweenPopup::ShowAfterCardPack() {
    // Nothing to do if the popup was not hidden this way or OnDisable has already restored it.
    if (!isHiddenForCardPack) return;
    isHiddenForCardPack = false;
    platform::CanvasGroup* group = Group();
    group->SetAlpha(1.f);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
    // Plays the animation without going through OnShow, which would count another open and start
    // the tracking again.
    if (gameObject().activeInHierarchy()) PlayShowAnimationOnly(nullptr);
}

// ---- the cycle's clock ----

void HalloweenPopup::CallbackEndHalloweenSession() {
    HalloweenPayload* payload = HalloweenService::FindPayload();
    if (!payload) return;
    // The time state is refreshed before the enabled check that follows, and before either popup
    // is hidden.
    HalloweenService::RefreshTimeCheatState(payload);
    if (!EventService::IsHalloWeenEnabled()) return;
    HideActiveTutorial();
    Hide();
}

void HalloweenPopup::OnTrustedTime() {
    // Skipped when the popup is already closing, while a stage-up holds the mask, or when the
    // object is off; the end of the event is checked again at the next signal or showing.
    if (isClicked || IsBlockingInput() || !gameObject().activeSelf()) return;
    if (HalloweenService::IsBeforeEventStart()) {
        platform::Debug::Log("hallo_ween: gio server truoc start cua chu ky, dong popup");
        HideActiveTutorial();
        Hide();
        return;
    }
    // The trusted clock may put the moment past the cycle's end, which the device clock hid.
    if (HalloweenService::IsEventTimeOver()) CallbackEndHalloweenSession();
}
