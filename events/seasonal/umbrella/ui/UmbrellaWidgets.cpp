/*
 * Drives the umbrella popup's mission rows and stage reward boxes from the saved payload. A row
 * asks the row rules what to show, counts up from the amount the player last saw, saves the new
 * amount when the count ends, and sends a token to the box after a claim. A box fills its bar,
 * then compares its claimable state with the previous one to decide whether to celebrate. Claims
 * and box openings are announced through events, which leave the next step to the listener. Flying
 * tokens and effects are borrowed from pools keyed by each widget's own prefab, so running tweens
 * have to be stopped and copies given back before a widget goes away.
 */
#include "events/seasonal/umbrella/ui/UmbrellaWidgets.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/seasonal/umbrella/UmbrellaService.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/TooltipContainer.h"

using platform::GameObject;
using platform::Transform;

namespace {

constexpr platform::Quaternion kUpright{1, 0, 0, 0};
// A punch is added to the scale of 1, so a row swells to about 1.05 and a box, with 0.2, to about
// 1.2.
constexpr float kRowPunch = 0.05f;
constexpr float kRowReachedPunchSeconds = 0.5f;
constexpr int32_t kRowReachedPunchVibrato = 5;
constexpr float kRowFinishPunchSeconds = 0.2f;
constexpr float kBoxPunch = 0.2f;
constexpr float kBoxPunchSeconds = 0.5f;

// The first action of this open, for the feature's analytics: the player went on.
void Proceed() {
    // Runs on a tap on the info button or on a box, before either checks whether it has anything
    // to show, so the tap counts even when no tooltip follows. The action is set before the push.
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::party_duties))
        feature->SetFirstAction(FeatureAction::proceed);
    Metricove::PushFeatureFirstShow(FeatureType::party_duties);
}

void SetShown(const platform::Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

// Stops the tween and empties the caller's handle, so calling it again, or on a tween that never
// started, does nothing. Members are killed through this before they are replaced.
void Kill(platform::Tween& tween) {
    if (tween) tween.Kill();
    tween.Reset();
}

void PlaySound(EnumAudio audio) {
    if (SettingManager* sound = SettingManager::Find()) sound->PlaySound(audio);
}

// Prefers the sprite's own name and falls back to its texture name. The result points into the
// sprite, so it is valid only while the sprite lives; null means there is no sprite and callers
// leave the image as it is.
const std::string* SpriteNameOf(const platform::Ref<platform::Sprite>& sprite) {
    const platform::Sprite* s = sprite.Get();
    if (!s) return nullptr;
    return s->name().empty() ? &s->texture() : &s->name();
}

// The pools only while a manager lives: giving back never makes one (a widget going away with its
// scene would otherwise leave a new manager behind). Without it a copy is only hidden.
PoolManager* LivePools() { return PoolManager::PoolRoot() ? PoolManager::Instance() : nullptr; }

// One pool per template copy: widgets never share stock, so a test's template never hands out
// another widget's copies.
std::string PoolKeyOf(const GameObject& prefab) {
    // The instance id keeps two prefabs built from the same template name in separate pools.
    return "Umbrella#" + prefab.name() + "#" + std::to_string(prefab.GetInstanceID());
}

}  // namespace

// ---------------------------------------------------------------- pooled effects

void UmbrellaPooledEffect::OnSpawned() { gameObject().SetActive(true); }

// The copy is moved under the pool's root so that it does not go down with the widget it was shown
// on. With no root left it stays where it is and is just hidden.
void UmbrellaPooledEffect::OnDespawned() {
    if (Transform* root = PoolManager::PoolRoot()) transform().SetParent(root, false);
    gameObject().SetActive(false);
}

// ---------------------------------------------------------------- row rules

UmbrellaMissionRowView UmbrellaMissionRowRules::Resolve(int32_t stageIndex, int32_t currentStage, bool completed,
                                                        int32_t currentAmount, int32_t lastViewedAmount,
                                                        int32_t target) {
    // The checks run from strongest to weakest, so their order matters: finished, then full, then
    // a later stage, then counting. With the current stage, 7 collected, 4 last seen and a target
    // of 10, the row shows 4 and counts to 7.
    UmbrellaMissionRowView view;
    view.target = target;
    view.shownFrom = view.countTo = target;
    if (stageIndex < currentStage || completed) {
        view.look = UmbrellaMissionRowView::Completed;
        return view;
    }
    // Stands before the later-stage check, so a full row of a later stage also looks claimable.
    // With 12 collected, 4 seen and a target of 10 it shows 10/10 at once, and asks for the seen
    // amount to be saved as 10.
    if (currentAmount >= target) {
        view.look = UmbrellaMissionRowView::Claimable;
        view.saveViewedAsTarget = lastViewedAmount < target;
        return view;
    }
    // A later stage shows its amount without a count-up, since both ends are equal, and the seen
    // amount stays as saved.
    if (stageIndex > currentStage) {
        view.look = UmbrellaMissionRowView::Normal;
        view.shownFrom = view.countTo = std::min(currentAmount, target);
        return view;
    }
    if (lastViewedAmount >= target) {
        // Seen full before (the counter cannot have dropped since): the row stays claimable.
        view.look = UmbrellaMissionRowView::Claimable;
        return view;
    }
    view.look = UmbrellaMissionRowView::Normal;
    const int32_t reached = std::min(currentAmount, target);
    view.countTo = reached;
    // Counts only upward. If 6 was seen and 5 is collected now, both ends become 5 and the row
    // stands still.
    view.shownFrom = lastViewedAmount < currentAmount ? lastViewedAmount : reached;
    return view;
}

// With current stage 1, an unfinished row of stage 2 is locked and a row of stage 0 is already
// claimed. An unfinished row of stage 1 gives null: it is still counting, so a tap on it says
// nothing.
const char* UmbrellaMissionRowRules::RefusedTapTerm(int32_t stageIndex, int32_t currentStage, bool completed) {
    if (stageIndex > currentStage && !completed) return UmbrellaMissionUI::LockedStageTerm;
    if (stageIndex < currentStage || completed) return UmbrellaMissionUI::ClaimedDishTerm;
    return nullptr;
}

// ---------------------------------------------------------------- mission row

float UmbrellaMissionUI::FillAmount(int32_t amount, int32_t target) {
    // A target of 0 or less is reached from the start; dividing by it would draw an infinite or
    // undefined bar.
    if (target <= 0) return 1.f;
    // Both sides are cast because an integer division would give 0 for 3 of 10 instead of 0.3. The
    // result is not clamped here; the amounts Resolve hands out stay within a positive target.
    return static_cast<float>(amount) / static_cast<float>(target);
}

int32_t UmbrellaMissionUI::ShownCount(float value) {
    // Halves go to the even neighbour (2.5 shows 2, 3.5 shows 4), whatever the rounding mode.
    const double down = std::floor(static_cast<double>(value));
    // The part above the floor decides: 7.6 leaves about 0.6 and shows 8. Exactly one half moves
    // up only from an odd floor.
    const double rest = static_cast<double>(value) - down;
    double shown = down;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0)) shown = down + 1.0;
    return static_cast<int32_t>(shown);
}

void UmbrellaMissionUI::Awake() {
    _canvasGroup = GetComponent<platform::CanvasGroup>();
    // The group is needed for the fade in PlayShowAnim, so a row built without one gets it here.
    if (!_canvasGroup) _canvasGroup = gameObject().AddComponent<platform::CanvasGroup>();
    KitButton* claim = claimButton ? claimButton.Get() : GetComponent<KitButton>();
    hookClaim_.Bind(claim, this, &UmbrellaMissionUI::OnClaimClicked);
    hookItem_.Bind(itemButton.Get(), this, &UmbrellaMissionUI::OnItemClicked);
}

// The tweens go first because they move the row and its token; only then is the token handed back,
// so nothing is still moving a copy that lies in the pool.
void UmbrellaMissionUI::OnDestroy() {
    StopProgressAnims();
    Kill(_openTween);
    Kill(_finishTween);
    Kill(_punchTween);
    ReturnFlyIcon();
    hookClaim_.Unbind();
    hookItem_.Unbind();
    titleTerms_.clear();
}

void UmbrellaMissionUI::StopProgressAnims() {
    Kill(_progressTween);
    Kill(_fillTween);
}

void UmbrellaMissionUI::Init(int32_t stageIndex, int32_t missionId, const UmbrellaMissionDefinition* def,
                             const UmbrellaMissionTarget* target) {
    _stageIndex = stageIndex;
    _missionId = missionId;
    _missionDef = def;
    // Keeps a copy, so the caller's target need not outlive the call. A null target becomes a
    // default one, while the definition is kept as a plain pointer and must live as long as the
    // row uses it.
    _targetConfig = target ? *target : UmbrellaMissionTarget{};

    // A negative stage is read as stage 0 before the cast, which would otherwise turn it into a
    // huge index.
    const size_t spriteIndex = static_cast<size_t>(std::max(0, stageIndex));
    const std::string* sprite =
        spriteIndex < iconSprites.size() ? SpriteNameOf(iconSprites[spriteIndex]) : nullptr;
    if (sprite) {
        if (platform::Image* image = iconImage.Get()) image->SetSprite(*sprite);
        for (const auto& ref : iconImages)
            if (platform::Image* image = ref.Get()) image->SetSprite(*sprite);
    }

    if (!titleTexts.empty() && def) {
        const std::string amount = std::to_string(_targetConfig.targetAmount);
        // Terms are bound again only when their number no longer matches the texts. A repeated
        // Init reuses the bindings and just changes their term and amount.
        if (titleTerms_.size() != titleTexts.size()) {
            titleTerms_.clear();
            for (const auto& ref : titleTexts) titleTerms_.push_back(TMPLocalizeUtils::BindParamTerm(ref.Get(), ""));
        }
        for (auto& term : titleTerms_) {
            TMPLocalizeUtils::SetTermLocalize(term.get(), def->nameTerm);
            TMPLocalizeUtils::SetParamLocalize(term.get(), amount);
        }
    }

    for (size_t i = 0; i < missionIcons.size(); ++i) SetShown(missionIcons[i], static_cast<int32_t>(i) == missionId);
    Refresh();
}

// Redraws the row from the payload, and can be called at any time after Init. Without a payload
// the row keeps what it last showed.
void UmbrellaMissionUI::Refresh() {
    auto payload = UmbrellaService::GetPayLoad();
    if (!payload) return;
    MissionProgressData& entry = payload->GetProgress(_missionId);
    const int32_t target = _targetConfig.targetAmount;
    const UmbrellaMissionRowView view = UmbrellaMissionRowRules::Resolve(
        _stageIndex, payload->currentStage, UmbrellaService::IsMissionCompleted(_missionId, _stageIndex),
        entry.currentAmount, entry.lastViewedAmount, target);
    // A redraw replaces a count-up still running: it starts again from what is saved.
    StopProgressAnims();
    ShowLook(view.look);
    ShowProgress(view.shownFrom, target);
    // The view was worked out from the old seen amount, so the new one is written after the
    // drawing. The entry is a reference into the payload, so the assignment changes what
    // SavePayload stores.
    if (view.saveViewedAsTarget) {
        entry.lastViewedAmount = target;
        UmbrellaService::SavePayload();
    }
    if (view.CountsUp()) PlayProgressAnim(view.shownFrom, view.countTo, target);
}

void UmbrellaMissionUI::ShowLook(int32_t look) {
    shownLook_ = look;
    SetShown(normalState, look == UmbrellaMissionRowView::Normal);
    SetShown(claimableState, look == UmbrellaMissionRowView::Claimable);
    SetShown(completedState, look == UmbrellaMissionRowView::Completed);
}

void UmbrellaMissionUI::ShowProgress(int32_t amount, int32_t target) {
    shownText_ = std::to_string(amount) + "/" + std::to_string(target);
    if (platform::Text* text = progressText.Get()) text->SetText(shownText_);
    if (platform::Image* fill = progressFillImage.Get()) fill->SetFillAmount(FillAmount(amount, target));
}

// Runs the number and the bar side by side with the same length and easing. From 4 to 7 of 10 the
// bar goes from 0.4 to 0.7, and a value of 5.5 on the way reads "6/10".
void UmbrellaMissionUI::PlayProgressAnim(int32_t from, int32_t to, int32_t target) {
    StopProgressAnims();
    platform::Ref<UmbrellaMissionUI> self(this);
    const std::string suffix = "/" + std::to_string(target);
    platform::Image* fill = progressFillImage.Get();
    _progressTween = platform::Tweens::Float(static_cast<float>(from), static_cast<float>(to), ProgressSeconds,
                                             [self, suffix](float value) {
                                                 UmbrellaMissionUI* row = self.Get();
                                                 if (!row) return;
                                                 row->shownText_ = std::to_string(ShownCount(value)) + suffix;
                                                 if (platform::Text* text = row->progressText.Get())
                                                     text->SetText(row->shownText_);
                                             });
    _progressTween.SetEase(platform::Ease::OutCubic).SetTarget(this);
    auto finish = [self, to, target] {
        if (UmbrellaMissionUI* row = self.Get()) row->FinishProgressAnim(to, target);
    };
    // Exactly one of the two tweens carries the finish, so the amount is saved once: the bar's if
    // there is a bar, otherwise the number's. The bar is set to its start first because the fill
    // tween begins from the current value.
    if (fill) {
        fill->SetFillAmount(FillAmount(from, target));
        _fillTween = platform::DOFillAmount(fill, FillAmount(to, target), ProgressSeconds);
        _fillTween.SetEase(platform::Ease::OutCubic).OnComplete(finish);
    } else {
        _progressTween.OnComplete(finish);
    }
}

void UmbrellaMissionUI::FinishProgressAnim(int32_t to, int32_t target) {
    _progressTween.Reset();
    _fillTween.Reset();
    // The number's last step may not have landed on the end yet when the bar ends first.
    shownText_ = std::to_string(to) + "/" + std::to_string(target);
    if (platform::Text* text = progressText.Get()) text->SetText(shownText_);
    // The seen amount is saved at the end of the count. A row stopped halfway, by a redraw or by
    // closing, keeps the old amount and counts from there the next time.
    if (auto payload = UmbrellaService::GetPayLoad()) {
        payload->GetProgress(_missionId).lastViewedAmount = to;
        UmbrellaService::SavePayload();
    }
    if (to >= target) {
        ShowLook(UmbrellaMissionRowView::Claimable);
        PunchRow(kRowPunch, kRowReachedPunchSeconds, kRowReachedPunchVibrato);
    }
}

void UmbrellaMissionUI::PunchRow(float strength, float seconds, int32_t vibrato) {
    Kill(_punchTween);
    // A punch settles back where it started: a row caught mid-punch would keep the odd scale.
    transform().SetLocalScale({1.f, 1.f, 1.f});
    _punchTween = platform::DOPunchScale(&transform(), {strength, strength, 0.f}, seconds, vibrato);
}

// The row is made transparent and small before the delay starts, so it stays unseen while it waits
// its turn. The fade joins the scaling and runs beside it, not after it.
void UmbrellaMissionUI::PlayShowAnim(float delay) {
    platform::CanvasGroup* group = _canvasGroup.Get();
    if (group) group->SetAlpha(0.f);
    transform().SetLocalScale({ShowStartScale, ShowStartScale, 1.f});
    Kill(_openTween);
    platform::Sequence sequence = platform::Tweens::Sequence(&transform());
    sequence.AppendInterval(delay);
    sequence.Append(platform::DOScale(&transform(), platform::Vector3{1.f, 1.f, 1.f}, ShowSeconds)
                        .SetEase(platform::Ease::OutBack));
    if (group) sequence.Join(platform::DOFade(group, 1.f, ShowSeconds));
    _openTween = sequence;
}

platform::GameObject* UmbrellaMissionUI::InfoAnchor() {
    if (platform::Image* anchor = infoAnchorImage.Get()) return &anchor->gameObject();
    return &gameObject();
}

void UmbrellaMissionUI::ShowTooltip(const std::string& text) {
    if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate()) tooltip->SetContent(text, InfoAnchor());
}

// Claims first and explains only on refusal. The && keeps ClaimMission from being called for a
// mission the service does not hold claimable.
void UmbrellaMissionUI::OnClaimClicked() {
    if (UmbrellaService::IsMissionClaimable(_missionId, _stageIndex) &&
        UmbrellaService::ClaimMission(_missionId, _stageIndex)) {
        // The count-up is stopped before the look changes, so its finish cannot repaint the row
        // afterwards. Listeners are called last and find the row already completed.
        StopProgressAnims();
        ShowLook(UmbrellaMissionRowView::Completed);
        OnClaimSuccess.Invoke(_stageIndex, _missionId);
        return;
    }
    auto payload = UmbrellaService::GetPayLoad();
    if (!payload) return;
    const char* term = UmbrellaMissionRowRules::RefusedTapTerm(
        _stageIndex, payload->currentStage, UmbrellaService::IsMissionCompleted(_missionId, _stageIndex));
    if (term) ShowTooltip(TMPLocalizeUtils::GetLocalizedString(term));
}

void UmbrellaMissionUI::OnItemClicked() {
    Proceed();
    if (!_missionDef || _missionDef->descTerm.empty()) return;
    ShowTooltip(TMPLocalizeUtils::GetLocalizedString(_missionDef->descTerm, std::to_string(_targetConfig.targetAmount)));
}

// Hands out a token copy under the given root, or null when there is no template, manager or pool,
// in which case FinishAnim punches the row instead. The prefab is built on the first flight and
// kept hidden.
platform::GameObject* UmbrellaMissionUI::TakeFlyIcon(Transform* root) {
    if (flyIconTemplate.empty()) return nullptr;
    PoolManager* pools = PoolManager::Instance();
    if (!pools) return nullptr;
    if (!flyIconPrefab_) {
        flyIconPrefab_ = platform::Templates::Build(flyIconTemplate, nullptr, true);
        if (!flyIconPrefab_) {
            platform::Debug::LogWarning("UmbrellaMissionUI: no fly icon template '" + flyIconTemplate + "'");
            return nullptr;
        }
        flyIconPrefab_->SetActive(false);
        flyIconPoolKey_ = PoolKeyOf(*flyIconPrefab_);
    }
    // The pool is looked for on each call, not just when the prefab is made, because the key
    // outlives the pool if the manager has been replaced. The second check covers a registration
    // that did not take.
    if (!pools->HasPool(flyIconPoolKey_))
        pools->Register<UmbrellaPooledEffect>(flyIconPoolKey_, flyIconPrefab_.Get(), 1, 4);
    if (!pools->HasPool(flyIconPoolKey_)) return nullptr;
    UmbrellaPooledEffect* icon = pools->Get<UmbrellaPooledEffect>(flyIconPoolKey_);
    if (!icon) return nullptr;
    icon->poolKey = flyIconPoolKey_;
    icon->transform().SetParent(root, false);
    return &icon->gameObject();
}

void UmbrellaMissionUI::ReturnFlyIcon() {
    GameObject* icon = _flyIconClone.Get();
    // The member is cleared before the copy is released, so a second call finds nothing and cannot
    // release the same copy twice.
    _flyIconClone.Reset();
    if (!icon) return;
    auto* pooled = icon->GetComponent<UmbrellaPooledEffect>();
    PoolManager* pools = LivePools();
    if (pooled && pools && !pooled->poolKey.empty() && pools->HasPool(pooled->poolKey)) {
        pools->Release(pooled->poolKey, pooled);
        return;
    }
    icon->SetActive(false);
}

void UmbrellaMissionUI::FinishAnim(Transform* target, std::function<void()> onCompleted) {
    // Its own sequence, not the reached punch: a count-up ending meanwhile must not swallow the
    // completion the popup waits on.
    auto plainFinish = [this, &onCompleted] {
        // The completion is captured by reference and moved into the sequence, so this may run
        // once per call; both places that use it return straight after.
        Kill(_finishTween);
        transform().SetLocalScale({1.f, 1.f, 1.f});
        platform::Sequence sequence = platform::Tweens::Sequence(&transform());
        sequence.Append(platform::DOPunchScale(&transform(), {kRowPunch, kRowPunch, 0.f}, kRowFinishPunchSeconds, 1));
        sequence.OnComplete([done = std::move(onCompleted)] {
            if (done) done();
        });
        _finishTween = sequence;
    };
    if (flyIconTemplate.empty() || !target) {
        plainFinish();
        return;
    }
    // The token is hung under the canvas so that it can fly across the whole popup. Without a
    // canvas the row's parent is used, and failing that the row itself.
    Transform* root = nullptr;
    if (auto* canvas = GetComponentInParent<platform::Canvas>(true)) root = &canvas->transform();
    if (!root) root = transform().parent();
    if (!root) root = &transform();

    ReturnFlyIcon();
    GameObject* icon = TakeFlyIcon(root);
    if (!icon) {
        plainFinish();
        return;
    }
    _flyIconClone = icon;
    icon->SetActive(true);
    Transform& flying = icon->transform();
    const Transform* start = flyIconSpawnRoot ? flyIconSpawnRoot.Get() : &transform();
    // World position and rotation are set after the new parent, because reparenting keeps the
    // local values and would shift the token. Being the last sibling draws it above its
    // neighbours.
    flying.SetPosition(start->position());
    flying.SetRotation(start->rotation());
    flying.SetAsLastSibling();
    if (auto* image = icon->GetComponent<platform::Image>()) {
        const size_t index = static_cast<size_t>(std::max(0, _stageIndex));
        if (index < iconSprites.size())
            if (const std::string* sprite = SpriteNameOf(iconSprites[index])) image->SetSprite(*sprite);
        image->SetRaycastTarget(false);
    }

    Kill(_finishTween);
    platform::Ref<UmbrellaMissionUI> self(this);
    platform::Sequence sequence = platform::Tweens::Sequence(&flying);
    sequence.Append(platform::DOPunchScale(&flying, finishAnimPunchScale, finishAnimPunchDuration,
                                           finishAnimPunchVibrato));
    // The target's position is read now, while the sequence is being built. A box that moves
    // during the flight is not followed.
    sequence.Append(
        platform::DOMove(&flying, target->position(), finishAnimMoveDuration).SetEase(finishAnimMoveEase));
    // The copy goes back and the handle is emptied before the completion runs, so the caller may
    // start another animation on this row from inside it.
    sequence.OnComplete([self, done = std::move(onCompleted)] {
        if (UmbrellaMissionUI* row = self.Get()) {
            row->ReturnFlyIcon();
            row->_finishTween.Reset();
        }
        if (done) done();
    });
    _finishTween = sequence;
}

int32_t UmbrellaMissionUI::ShownLook() const { return shownLook_; }

std::string UmbrellaMissionUI::ProgressTextShown() const { return shownText_; }

// ---------------------------------------------------------------- stage box

void UmbrellaStageRewardUI::Awake() {
    hookButton_.Bind(_button.Get(), this, &UmbrellaStageRewardUI::OnClick);
    MakePool(readyParticle, readyPrefab_, readyPoolKey_);
    MakePool(getTokenParticle, tokenPrefab_, tokenPoolKey_);
    if (HasStaticPicture()) {
        ApplyStaticPicture();
        SetAnimatedVisible(false, true);
    }
    // The shown fill is taken from the image, so the first animated fill starts from what is on
    // screen.
    if (platform::Image* fill = progressFillImage.Get()) fillShown_ = fill->fillAmount();
}

void UmbrellaStageRewardUI::OnDestroy() {
    Kill(_fillTween);
    Kill(punchTween_);
    Kill(animatedColourTween_);
    for (auto& tween : staticColourTweens_) Kill(tween);
    // Returns the ready copy and its timer through the usual path. Each token copy below has a
    // timer of its own, which is killed before the copy is handed back so that it cannot fire for
    // a box that is gone.
    RemoveReadyEffect();
    for (auto& [effect, tween] : tokenEffects_) {
        Kill(tween);
        GiveBackEffect(effect.Get(), tokenPoolKey_);
    }
    tokenEffects_.clear();
    hookButton_.Unbind();
}

// Fills in the prefab and the key only when the template could be built. An empty key later makes
// SpawnEffect return null, so a box with no such effect still works without it.
void UmbrellaStageRewardUI::MakePool(const std::string& templateName, platform::Ref<GameObject>& prefab,
                                     std::string& key) {
    if (templateName.empty()) return;
    GameObject* made = platform::Templates::Build(templateName, nullptr, true);
    if (!made) {
        platform::Debug::LogWarning("UmbrellaStageRewardUI: no effect template '" + templateName + "'");
        return;
    }
    made->SetActive(false);
    prefab = made;
    key = PoolKeyOf(*made);
    if (PoolManager* pools = PoolManager::Instance()) pools->Register<UmbrellaPooledEffect>(key, made, 1, 1);
}

platform::GameObject* UmbrellaStageRewardUI::SpawnEffect(const std::string& poolKey, int32_t siblingIndex) {
    PoolManager* pools = PoolManager::Instance();
    if (poolKey.empty() || !pools || !pools->HasPool(poolKey)) return nullptr;
    UmbrellaPooledEffect* effect = pools->Get<UmbrellaPooledEffect>(poolKey);
    if (!effect) return nullptr;
    // The copy carries its key so that GiveBackEffect can tell it belongs to the pool it is being
    // returned to.
    effect->poolKey = poolKey;
    Transform& t = effect->transform();
    t.SetParent(&transform(), false);
    t.SetLocalPosition({0.f, 0.f, 0.f});
    t.SetLocalRotation(kUpright);
    // A negative index puts the copy on top. The ready effect asks for 1, which in the box
    // template is just above the button with the box and below the progress bar.
    if (siblingIndex < 0)
        t.SetAsLastSibling();
    else
        t.SetSiblingIndex(siblingIndex);
    // Comes after the local position and replaces it for a UI transform; a plain transform stays
    // at the box's origin.
    if (auto* rect = dynamic_cast<platform::RectTransform*>(&t)) rect->SetAnchoredPosition(ReadyParticleAnchoredPosition);
    effect->gameObject().SetActive(true);
    return &effect->gameObject();
}

void UmbrellaStageRewardUI::GiveBackEffect(GameObject* effect, const std::string& poolKey) {
    // The effect may have been destroyed before its timer ran out, so it is checked before it is
    // touched. A living copy that matches no pool is only hidden.
    if (!platform::IsAlive(effect)) return;
    auto* pooled = effect->GetComponent<UmbrellaPooledEffect>();
    PoolManager* pools = LivePools();
    if (pooled && pools && !pooled->poolKey.empty() && pooled->poolKey == poolKey && pools->HasPool(poolKey)) {
        pools->Release(poolKey, pooled);
        return;
    }
    effect->SetActive(false);
}

void UmbrellaStageRewardUI::SpawnReadyEffect() {
    // One ready effect at a time: the old one and its timer go before the new copy is taken, which
    // also frees the old copy for reuse.
    RemoveReadyEffect();
    GameObject* effect = SpawnEffect(readyPoolKey_, 1);
    if (!effect) return;
    for (auto* particle : effect->GetComponentsInChildren<platform::ParticleSystem>(true)) {
        particle->Clear(true);
        particle->Play(true);
    }
    _readyParticleInstance = effect;
    platform::Ref<UmbrellaStageRewardUI> self(this);
    platform::Ref<GameObject> spawned(effect);
    readyRemoval_ = platform::Tweens::DelayedCall(
        ReadyParticleLifetime,
        [self, spawned] {
            UmbrellaStageRewardUI* box = self.Get();
            if (!box) return;
            // The handle is emptied first, so RemoveReadyEffect does not kill the very timer whose
            // callback is running. The comparison below leaves a newer effect alone.
            box->readyRemoval_.Reset();
            if (box->_readyParticleInstance.Get() == spawned.Get()) box->RemoveReadyEffect();
        },
        false);
}

void UmbrellaStageRewardUI::RemoveReadyEffect() {
    Kill(readyRemoval_);
    GameObject* effect = _readyParticleInstance.Get();
    _readyParticleInstance.Reset();
    if (effect) {
        // Leftover particles are cleared before the copy is pooled, or they would show up again at
        // its next use.
        for (auto* particle : effect->GetComponentsInChildren<platform::ParticleSystem>(true)) {
            particle->Stop(true);
            particle->Clear(true);
        }
        GiveBackEffect(effect, readyPoolKey_);
    }
    if (GameObject* prefab = readyPrefab_.Get()) prefab->SetActive(false);
}

bool UmbrellaStageRewardUI::HasReadyEffect() const {
    const GameObject* effect = _readyParticleInstance.Get();
    // Asks for the whole hierarchy, so an effect inside a hidden box counts as not there.
    return effect && effect->activeInHierarchy();
}

float UmbrellaStageRewardUI::FillShown() const { return fillShown_; }

void UmbrellaStageRewardUI::WriteFill(float amount) {
    // The value is kept apart from the image, so the animation and FillShown work even when the
    // box has no bar.
    fillShown_ = amount;
    if (platform::Image* fill = progressFillImage.Get()) fill->SetFillAmount(amount);
}

void UmbrellaStageRewardUI::SetFillAmount(float amount, bool playAnim, std::function<void()> onComplete) {
    Kill(_fillTween);
    if (!playAnim) {
        WriteFill(amount);
        CheckReadyState(false);
        // The caller's completion still runs: a caller that waits on it would otherwise stay put.
        if (onComplete) onComplete();
        return;
    }
    platform::Ref<UmbrellaStageRewardUI> self(this);
    // Starts from the fill on show, not from 0: a box at 0.25 told to go to 0.5 moves only that
    // quarter. Box and value are reached through a reference that can turn empty, in which case
    // the step does nothing.
    _fillTween = platform::Tweens::To([self] { return self ? self->fillShown_ : 0.f; },
                                      [self](float value) {
                                          if (UmbrellaStageRewardUI* box = self.Get()) box->WriteFill(value);
                                      },
                                      amount, FillSeconds);
    _fillTween.SetTarget(this).OnComplete([self, done = std::move(onComplete)] {
        if (UmbrellaStageRewardUI* box = self.Get()) {
            // The handle is emptied first so that the completion may start the next fill. The
            // ready check runs before the completion, which therefore sees the box in its new
            // state.
            box->_fillTween.Reset();
            box->CheckReadyState(true);
        }
        if (done) done();
    });
}

bool UmbrellaStageRewardUI::IsReady() const {
    auto payload = UmbrellaService::GetPayLoad();
    if (!payload) return false;
    // A stage the player has passed counts as reached even if its progress reads below 1, so an
    // unclaimed reward can still be opened later.
    const bool reached =
        UmbrellaService::GetStageProgressFillAmount(stageIndex) >= 1.f || stageIndex < payload->currentStage;
    return reached && !payload->HasClaimedStageReward(stageIndex);
}

void UmbrellaStageRewardUI::PlayAnimator(const char* state, float normalizedTime) {
    if (platform::Animator* animator = anim.Get()) animator->Play(state, 0, normalizedTime);
}

void UmbrellaStageRewardUI::CheckReadyState(bool withEffects) {
    auto payload = UmbrellaService::GetPayLoad();
    const UmbrellaConfigSO* config = UmbrellaConfigSO::Instance();
    if (!payload || !config || !config->GetStage(stageIndex)) return;
    const bool ready = IsReady();
    // Needs an earlier check to compare with. The first check after OnOpenPopup just sets the
    // baseline, so a box that was ready before the popup opened does not celebrate again.
    const bool becameReady = ready && _hasClaimableState && !_lastClaimableState;
    if (ready) {
        // A box that has just become ready plays the state from its start. One that was ready
        // already is put at the state's end with time 1, so it shows the result without the
        // bounce.
        if (anim && (withEffects || !_hasClaimableState || !_lastClaimableState))
            PlayAnimator(BoxReadyAnimation, withEffects && becameReady ? 0.f : 1.f);
        if (readyPrefab_) {
            // The sound and the effect belong to the change to ready alone. Any other check of a
            // ready box takes a running effect away.
            if (withEffects && becameReady) {
                PlaySound(EnumAudio::umbrella_reward_ready);
                SpawnReadyEffect();
            } else {
                RemoveReadyEffect();
            }
        }
    } else {
        PlayAnimator(BoxIdleAnimation, 0.f);
        RemoveReadyEffect();
    }
    _hasClaimableState = true;
    _lastClaimableState = ready;
}

// Picks the opened or the closed picture by whether this stage's reward is claimed; without a
// payload it counts as closed. A missing sprite leaves the current picture in place.
void UmbrellaStageRewardUI::ApplyStaticPicture() {
    platform::Image* image = rewardIconImage.Get();
    if (!image) return;
    auto payload = UmbrellaService::GetPayLoad();
    const bool opened = payload && payload->HasClaimedStageReward(stageIndex);
    const std::string* sprite = SpriteNameOf(opened ? rewardOpenedSprite : rewardClosedSprite);
    if (sprite) image->SetSprite(*sprite);
    image->SetPreserveAspect(true);
}

void UmbrellaStageRewardUI::RefreshRewardSprite() { ApplyStaticPicture(); }

void UmbrellaStageRewardUI::SetAnimatedVisible(bool shown, bool instant) {
    platform::SkeletonGraphic* graphic = rewardIconAnim.Get();
    if (!graphic) return;
    // A fade still running is stopped first, even for an instant change; otherwise its next step
    // would overwrite the colour set here.
    Kill(animatedColourTween_);
    const platform::Color colour = shown ? platform::Color::white() : platform::Color::clear();
    if (instant) {
        graphic->SetColor(colour);
        return;
    }
    platform::Ref<platform::SkeletonGraphic> ref(graphic);
    // Reads the live colour as its start, so a fade that interrupts another carries on from the
    // shade on screen.
    animatedColourTween_ = platform::Tweens::To([ref] { return ref ? ref->color() : platform::Color::clear(); },
                                                [ref](platform::Color c) {
                                                    if (ref) ref->SetColor(c);
                                                },
                                                colour, FadeSeconds);
    animatedColourTween_.SetTarget(graphic);
}

void UmbrellaStageRewardUI::SetStaticVisible(bool shown, bool instant) {
    std::vector<platform::Image*> parts;
    for (const auto& ref : staticRewardGraphics)
        if (platform::Image* image = ref.Get()) parts.push_back(image);
    // The single icon is used only when no list was given. A list whose images are all gone
    // changes nothing.
    if (staticRewardGraphics.empty())
        if (platform::Image* image = rewardIconImage.Get()) parts.push_back(image);
    for (auto& tween : staticColourTweens_) Kill(tween);
    staticColourTweens_.clear();
    const platform::Color colour = shown ? platform::Color::white() : platform::Color::clear();
    for (platform::Image* image : parts) {
        if (instant) {
            image->SetColor(colour);
        } else {
            staticColourTweens_.push_back(platform::DOColor(image, colour, FadeSeconds));
        }
    }
}

void UmbrellaStageRewardUI::SetAnimation(const std::string& animationName, bool loop) {
    // Compared before the current name is overwritten, so asking for the "Done" animation twice
    // plays its particle once. A box with a static picture gets the particle too.
    const bool becameDone = animationName == DoneAnimation && _currentRewardAnimation != DoneAnimation;
    _currentRewardAnimation = animationName;
    if (HasStaticPicture()) {
        ApplyStaticPicture();
        SetAnimatedVisible(false, false);
    } else if (platform::SkeletonGraphic* graphic = rewardIconAnim.Get()) {
        // The graphic has to be initialised before its animation state can be used, and the state
        // can still be null.
        if (!graphic->IsValid()) graphic->Initialize(false);
        if (platform::AnimationState* state = graphic->animationState()) state->SetAnimation(0, animationName, loop);
    }
    if (becameDone)
        if (platform::ParticleSystem* particle = completeStageParticle.Get()) particle->Play();
}

// Unlike the ready effect, several token effects may be listed at once, each with its own timer,
// because tokens can land close together.
void UmbrellaStageRewardUI::PlayGetTokenParticle() {
    PlaySound(EnumAudio::umbrella_token_hit);
    if (GameObject* effect = SpawnEffect(tokenPoolKey_, -1)) {
        platform::Ref<UmbrellaStageRewardUI> self(this);
        platform::Ref<GameObject> spawned(effect);
        std::erase_if(tokenEffects_, [](const auto& entry) { return !entry.first; });
        platform::Tween back = platform::Tweens::DelayedCall(
            GetTokenParticleLifetime,
            [self, spawned] {
                UmbrellaStageRewardUI* box = self.Get();
                if (!box) return;
                // The entry leaves the list before the copy is given back, so OnDestroy does not
                // return the same copy again.
                std::erase_if(box->tokenEffects_, [&](const auto& entry) { return entry.first == spawned; });
                box->GiveBackEffect(spawned.Get(), box->tokenPoolKey_);
            },
            false);
        tokenEffects_.emplace_back(spawned, back);
    }
    Kill(punchTween_);
    // A token landing during the last punch would otherwise make the box settle at the odd scale
    // it was caught in.
    transform().SetLocalScale({1.f, 1.f, 1.f});
    punchTween_ = platform::DOPunchScale(&transform(), {kBoxPunch, kBoxPunch, kBoxPunch}, kBoxPunchSeconds, 1);
}

void UmbrellaStageRewardUI::DisableTheProgressBar() { SetShown(progressGroup, false); }

// Forgets the last claimable state, so the next check counts as the first one. The box is shown at
// once, either as the static picture or as the animated one.
void UmbrellaStageRewardUI::OnOpenPopup() {
    _hasClaimableState = false;
    _lastClaimableState = false;
    RemoveReadyEffect();
    if (HasStaticPicture()) {
        SetStaticVisible(true, true);
        SetAnimatedVisible(false, true);
    } else {
        SetAnimatedVisible(true, true);
    }
}

// Clears the same state as opening does, but fades the box out over time and takes the ready
// effect away at once.
void UmbrellaStageRewardUI::OnClosePopup() {
    _hasClaimableState = false;
    _lastClaimableState = false;
    RemoveReadyEffect();
    if (HasStaticPicture()) SetStaticVisible(false, false);
    SetAnimatedVisible(false, false);
}

void UmbrellaStageRewardUI::OnClick() {
    Proceed();
    auto payload = UmbrellaService::GetPayLoad();
    const UmbrellaConfigSO* config = UmbrellaConfigSO::Instance();
    const UmbrellaStageConfig* stage = config ? config->GetStage(stageIndex) : nullptr;
    if (!payload || !stage) return;
    const bool opened = payload->HasClaimedStageReward(stageIndex);
    // An opened box and one that is not ready both answer with a tooltip listing the stage's
    // rewards, and differ only in the text. The rewards are copied because the config is shared
    // and read-only.
    if (opened || !IsReady()) {
        std::vector<Reward> rewards;
        if (stage->reward.rewards) rewards = *stage->reward.rewards;
        const std::string text = TMPLocalizeUtils::GetLocalizedString(opened ? ClaimedTerm : LocalizationKeyForTooltip);
        // Without a pivot the tooltip points at the box itself.
        GameObject* pivot = tooltipPivot ? &tooltipPivot->gameObject() : &gameObject();
        if (TooltipContainer* tooltip = TooltipContainer::GetOrCreate())
            tooltip->SetContent(text, rewards, pivot, false, true);
        return;
    }
    // The box calms down before the event goes out. Nothing is claimed here: the payload is left
    // unchanged, and opening the reward is up to the listener.
    PlayAnimator(BoxIdleAnimation, 0.f);
    RemoveReadyEffect();
    OnClaimClicked.Invoke(stageIndex);
}
