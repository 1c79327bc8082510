/*
 * Draws the stage reward track from the stored progress and turns taps on it into tooltips or a
 * request to open a reward. Refresh reads the service once and pushes the result into each cell
 * through Init; cells keep only that copy, so they go stale until the next Refresh. An open tap
 * travels from the cell through the callback given to Init, then OpenReward, to whatever
 * onOpenReward holds; nothing here grants or claims a reward. The bar and its marker are moved
 * either at once by Refresh or over time by TweenToCurrentStage, and the two ways share the tween
 * handles so that one stops the other.
 */
#include "events/seasonal/anniversary/ui/AnniversaryRewardController.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "events/seasonal/anniversary/AnniversaryService.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizedText.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/TooltipContainer.h"

using platform::GameObject;
using platform::Transform;

namespace {

constexpr float kTooltipSeconds = 3.f;

// Compares without regard to case. The size test comes first because std::equal reads as many
// characters from w as name has; the unsigned char casts keep std::tolower defined for bytes above
// 127.
bool NameIs(const std::string& name, const char* wanted) {
    const std::string w(wanted);
    return name.size() == w.size() && std::equal(name.begin(), name.end(), w.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The walk starts at t itself and goes up to the root, so the bar may sit at any depth above the
// image.
bool UnderProgressBar(const Transform* t) {
    for (; t; t = t->parent())
        if (NameIs(t->gameObject().name(), "ProgressBar")) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------- cell

AnniversaryReward::AnniversaryReward() = default;
AnniversaryReward::~AnniversaryReward() = default;

void AnniversaryReward::Awake() {
    // References that are already set win; the lookups here only fill the gaps.
    if (!button) button = GetComponent<platform::Button>();
    if (GameObject* labelObject = stageTextObject.Get()) {
        if (!stageText) stageText = labelObject->GetComponentInChildren<platform::Text>(true);
        if (!stageImage) stageImage = labelObject->GetComponent<platform::Image>();
    }
    // Taken before this method's caller can need it back: once Init shows currentStageSprite, the
    // image no longer tells what the normal picture was.
    if (normalStageSprite.empty())
        if (platform::Image* image = stageImage.Get()) normalStageSprite = image->sprite();
    if (platform::Button* b = button.Get()) b->onClick.AddListener(this, &AnniversaryReward::OnClickCell);
    if (platform::Button* open = btnOpen.Get()) {
        open->onClick.AddListener(this, &AnniversaryReward::OnClickOpen);
        open->gameObject().SetActive(false);
        // Zero scale and the false flag below match the hidden state of SetOpenButtonVisible, so
        // the first time the button is shown it pops in.
        open->transform().SetLocalScale({0, 0, 0});
    }
    isOpenButtonVisible_ = false;
}

void AnniversaryReward::OnDestroy() {
    if (platform::Button* b = button.Get()) b->onClick.RemoveListener(this, &AnniversaryReward::OnClickCell);
    if (platform::Button* open = btnOpen.Get()) open->onClick.RemoveListener(this, &AnniversaryReward::OnClickOpen);
    // The pop may still be running on the button's transform when the cell goes away.
    if (platform::Button* open = btnOpen.Get()) platform::Tweens::Kill(&open->transform());
}

// Takes a zero-based stageIndex and hands the same value to onOpenReward. Can be called again at
// any time: every state-dependent piece is set both ways, so nothing of the former state remains,
// except that an empty sprite name leaves the present picture.
void AnniversaryReward::Init(int32_t stageIndex, const StageRewardPreview& rewardPreview, bool hasRewardPreview,
                             bool isClaimed, bool canOpen, bool isCurrent, std::function<void(int32_t)> onOpenReward) {
    stageIndex_ = stageIndex;
    rewardPreview_ = rewardPreview;
    hasRewardPreview_ = hasRewardPreview;
    isClaimed_ = isClaimed;
    canOpen_ = canOpen;
    onOpenReward_ = std::move(onOpenReward);

    if (platform::Image* image = stageImage.Get()) {
        const std::string& wanted = isCurrent ? currentStageSprite : normalStageSprite;
        if (!wanted.empty()) image->SetSprite(wanted);
    }
    if (platform::Image* gift = giftImage.Get()) {
        const std::string& wanted = isClaimed ? openedSprite : closedSprite;
        if (!wanted.empty()) gift->SetSprite(wanted);
    }
    // The stage number, the open button and the tick share the cell: the number shows only while
    // the stage can neither be opened nor has been claimed.
    if (GameObject* label = stageTextObject.Get()) label->SetActive(!isClaimed && !canOpen);
    if (GameObject* tick = tickObject.Get()) tick->SetActive(isClaimed);
    if (GameObject* current = currentObject.Get()) current->SetActive(isCurrent && !isClaimed);
    SetOpenButtonVisible(canOpen);
    // Depends on the preview alone, so a claimed cell still takes taps and can answer with the
    // claimed tooltip.
    if (platform::Button* b = button.Get()) b->SetInteractable(hasRewardPreview);
}

void AnniversaryReward::SetStageLabel(int32_t stageNumber) {
    platform::Text* text = stageText.Get();
    if (!text) return;
    // The term is bound on the first call and kept; later calls only change its parameter.
    if (!stageLabel_) stageLabel_ = TMPLocalizeUtils::BindParamTerm(text, StageLabelTerm);
    TMPLocalizeUtils::SetParamOrValue(stageLabel_.get(), text, std::to_string(stageNumber));
}

void AnniversaryReward::SetOpenButtonVisible(bool visible) {
    platform::Button* open = btnOpen.Get();
    if (!open) {
        isOpenButtonVisible_ = visible;
        return;
    }
    Transform* t = &open->transform();
    // A pop still running would go on writing the scale over the values set below.
    platform::Tweens::Kill(t);
    if (!visible) {
        open->gameObject().SetActive(false);
        t->SetLocalScale({0, 0, 0});
        isOpenButtonVisible_ = false;
        return;
    }
    open->gameObject().SetActive(true);
    // Already shown: snap to full size, so repeated refreshes don't replay the pop, and one that
    // lands in the middle of it ends it at scale 1.
    if (isOpenButtonVisible_) {
        t->SetLocalScale({1, 1, 1});
    } else {
        t->SetLocalScale({0, 0, 0});
        platform::DOScale(t, 1.f, openButtonScaleDuration).SetEase(platform::Ease::OutBack).SetLink(&open->gameObject());
    }
    isOpenButtonVisible_ = true;
}

void AnniversaryReward::OnClickCell() {
    if (isClaimed_) {
        KitTooltipManager::Show(ClaimedTooltip, kTooltipSeconds);
        return;
    }
    if (!hasRewardPreview_ || rewardPreview_.rewards.empty()) return;
    // Reached only by taps that have a preview to show; claimed and empty cells return earlier.
    AnniversaryService::TrackFeatureProceedMetricove();
    // The tooltip hangs on the button's image, or on the gift image when there is no button.
    // Without a pivot or a container the plain text tooltip is shown instead.
    GameObject* pivot = nullptr;
    if (platform::Button* b = button.Get()) {
        if (platform::Image* image = b->image()) pivot = &image->gameObject();
    } else if (platform::Image* gift = giftImage.Get()) {
        pivot = &gift->gameObject();
    }
    TooltipContainer* tooltip = pivot ? TooltipContainer::GetOrCreate() : nullptr;
    if (!tooltip) {
        KitTooltipManager::Show(PreviewFallbackTooltip, kTooltipSeconds);
        return;
    }
    tooltip->SetContent(rewardPreview_.rewards, pivot, false, 5, 0.f, -1, {0, 0}, {0, 0});
}

void AnniversaryReward::OnClickOpen() {
    // Uses the canOpen and callback of the last Init; cells beyond the configured stages were
    // given a null callback.
    if (canOpen_ && onOpenReward_) onOpenReward_(stageIndex_);
}

// ---------------------------------------------------------------- controller

void AnniversaryRewardController::Awake() {
    BindReferences();
    // Labels count from 1 while indices count from 0: cell 0 reads "1".
    for (size_t i = 0; i < stageRewards.size(); ++i)
        if (AnniversaryReward* cell = stageRewards[i].Get()) cell->SetStageLabel(static_cast<int32_t>(i) + 1);
}

// Finds the bar's fill image once; until it is found, each call searches again, inactive children
// included. An image named "Fill" under a "ProgressBar" is preferred, then the first one of type
// Filled.
void AnniversaryRewardController::BindReferences() {
    if (progressFill) return;
    const std::vector<platform::Image*> images = gameObject().GetComponentsInChildren<platform::Image>(true);
    platform::Image* found = nullptr;
    for (platform::Image* image : images) {
        if (NameIs(image->gameObject().name(), "Fill") && UnderProgressBar(&image->transform())) {
            found = image;
            break;
        }
    }
    if (!found)
        for (platform::Image* image : images)
            if (image->type() == platform::Image::Type::Filled) {
                found = image;
                break;
            }
    if (!found) return;
    // The fill amount is what moves the bar, so the image is forced to a horizontal fill whichever
    // search found it.
    found->SetType(platform::Image::Type::Filled);
    found->SetFillMethod(platform::Image::FillMethod::Horizontal);
    found->SetFillOrigin(0);  // from the left
    progressFill = found;
}

// Null means either an index out of range or an empty slot in the list; callers treat both alike.
AnniversaryReward* AnniversaryRewardController::CellAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(stageRewards.size())) return nullptr;
    return stageRewards[static_cast<size_t>(index)].Get();
}

void AnniversaryRewardController::OpenReward(int32_t stageIndex) {
    // Read at the moment of the tap, so the handler may be set or replaced after Refresh.
    if (onOpenReward) onOpenReward(stageIndex);
}

void AnniversaryRewardController::Refresh(bool syncProgressAndSlider) {
    BindReferences();
    if (stageRewards.empty()) return;
    const AnniversaryConfig* config = AnniversaryService::Config();
    const int32_t stageCount = config ? config->GetMaxStage() : 0;
    // Cells and stages may differ in number: with 7 cells and 5 stages, cells 5 and 6 are blanked
    // below and take no taps.
    const int32_t n = std::min(static_cast<int32_t>(stageRewards.size()), stageCount);
    // Asked once: it prepares and saves the board, so the record is read after it.
    const bool currentComplete = AnniversaryService::IsCurrentStageCompleted();
    const AnniversaryProgressData progress = AnniversaryService::GetProgressData();
    const int32_t current = progress.CurrentStage;
    platform::Ref<AnniversaryRewardController> self(this);
    auto open = [self](int32_t stage) {
        if (AnniversaryRewardController* controller = self.Get()) controller->OpenReward(stage);
    };
    for (int32_t i = 0; i < static_cast<int32_t>(stageRewards.size()); ++i) {
        AnniversaryReward* cell = stageRewards[static_cast<size_t>(i)].Get();
        if (!cell) continue;
        if (i >= n) {
            cell->Init(i, StageRewardPreview{}, false, false, false, false, nullptr);
            continue;
        }
        const AnniversaryStageEntry* entry = config->GetStage(i);
        const bool claimed = progress.IsStageClaimed(i);
        // With current = 2, stages 0 and 1 can be opened unless claimed, stage 2 only once its
        // board is complete, and stage 3 not yet.
        const bool canOpen = !claimed && (i < current || (i == current && currentComplete));
        cell->Init(i, entry ? entry->rewardPreview : StageRewardPreview{}, entry != nullptr, claimed, canOpen,
                   i == current, open);
    }
    // When false, the bar and marker stay where they are, which leaves TweenToCurrentStage a
    // starting point to animate from.
    if (syncProgressAndSlider) {
        SetProgressInstant(GetStageTrackProgress(current));
        SetBackSliderInstant(current);
    }
}

float AnniversaryRewardController::GetStageTrackProgress(int32_t stageIndex) const {
    const AnniversaryConfig* config = AnniversaryService::Config();
    const int32_t count = config ? config->GetMaxStage() : 0;
    // A single stage would divide by zero below. With 5 stages, index 2 gives 2 / 4 = 0.5 and
    // index 4 gives 1; the clamp holds index 5, past the last stage, at 1.
    if (count < 2) return 0.f;
    return std::clamp(static_cast<float>(stageIndex) / static_cast<float>(count - 1), 0.f, 1.f);
}

void AnniversaryRewardController::SetProgressInstant(float progress) {
    platform::Image* fill = progressFill.Get();
    if (!fill) return;
    fillTween_.Kill();
    fill->SetFillAmount(progress);
}

void AnniversaryRewardController::SetBackSliderInstant(int32_t stageIndex) {
    Transform* marker = backSlider.Get();
    AnniversaryReward* cell = CellAt(stageIndex);
    // Past the last cell, as when the last stage is done, the marker keeps its place.
    if (!marker || stageIndex < 0 || stageIndex >= static_cast<int32_t>(stageRewards.size())) return;
    sliderTween_.Kill();
    if (!cell) return;
    // Only the world x is taken from the cell; the marker keeps its own height and depth.
    platform::Vector3 at = marker->position();
    at.x = cell->transform().position().x;
    marker->SetPosition(at);
}

// Moves the bar and marker together to the stored current stage, so the progress must have
// advanced before the call. Returns nullopt once current is past the last stage; otherwise the
// group, which is empty if neither piece exists.
std::optional<platform::Sequence> AnniversaryRewardController::TweenToCurrentStage() {
    BindReferences();
    const AnniversaryConfig* config = AnniversaryService::Config();
    const int32_t current = AnniversaryService::GetProgressData().CurrentStage;
    if (config && current >= config->GetMaxStage()) return std::nullopt;
    platform::Sequence group = platform::Tweens::Sequence(this);
    fillTween_.Kill();
    sliderTween_.Kill();
    if (platform::Image* fill = progressFill.Get()) {
        platform::Tweener tween = platform::DOFillAmount(fill, GetStageTrackProgress(current), progressTweenDuration);
        tween.SetEase(progressTweenEase);
        group.Join(tween);
        // The handle holds the whole group, not just this tween, so killing it later stops the
        // marker's move too.
        fillTween_ = group;
    }
    Transform* marker = backSlider.Get();
    if (AnniversaryReward* cell = CellAt(current); marker && cell) {
        platform::Tweener tween = platform::DOMoveX(marker, cell->transform().position().x, progressTweenDuration);
        tween.SetEase(backSliderTweenEase);
        group.Join(tween);
        sliderTween_ = group;
    }
    group.SetLink(&gameObject());
    return group;
}
