// Placeholder bodies until the board views land: nothing is built and every look-up answers none.
#include "events/seasonal/anniversary/ui/AnniversaryBoardView.h"

#include <utility>

#include "events/seasonal/anniversary/ui/AnniversaryFinalCompletionView.h"
#include "events/seasonal/anniversary/ui/AnniversaryRewardController.h"

void AnniversaryBlock::Init(int32_t blockId, bool, std::function<void(int32_t)>) { blockId_ = blockId; }
void AnniversaryBlock::SetBroken(bool) {}

void AnniversaryStageBoardView::Generate(const AnniversaryLayout*, const AnniversaryProgressData*,
                                         std::function<void(int32_t)>) {}
void AnniversaryStageBoardView::SetBlockBroken(int32_t) {}
platform::Transform* AnniversaryStageBoardView::GetBlockTransform(int32_t) const { return nullptr; }
platform::Transform* AnniversaryStageBoardView::GetGiftTransform(int32_t) const { return nullptr; }
void AnniversaryStageBoardView::SetGiftVisible(int32_t, bool) {}
void AnniversaryStageBoardView::Clear() {}
void AnniversaryStageBoardView::ShowInstant() {}
void AnniversaryStageBoardView::HideInstant() {}

void AnniversaryHeader::Init(int32_t, const AnniversaryLayout*, int32_t) {}
void AnniversaryHeader::MarkGiftCollected(int32_t, AnniversaryItemType, bool) {}
platform::Transform* AnniversaryHeader::GetGiftTargetTransform(int32_t) const { return nullptr; }
platform::RectTransform* AnniversaryHeader::GetStageHeaderRectTransform(int32_t) const { return nullptr; }
void AnniversaryHeader::HideStageHeaderInstant(int32_t) {}
void AnniversaryHeader::HideAllStageHeadersInstant() {}

AnniversaryBoardView* AnniversaryBoardView::Build(platform::GameObject&) { return nullptr; }
void AnniversaryBoardView::Generate(std::function<void(int32_t)>, bool, int32_t) {}
AnniversaryStageBoardView* AnniversaryBoardView::GetStageBoard(int32_t) const { return nullptr; }
AnniversaryStageBoardView* AnniversaryBoardView::CurrentStageBoard() const { return nullptr; }
platform::RectTransform* AnniversaryBoardView::GetCurrentStageBoardTransform() const { return nullptr; }
platform::Transform* AnniversaryBoardView::GetBlockTransform(int32_t) const { return nullptr; }
platform::Transform* AnniversaryBoardView::GetGiftTransform(int32_t) const { return nullptr; }
platform::Transform* AnniversaryBoardView::GetGiftTargetTransform(int32_t) const { return nullptr; }
platform::RectTransform* AnniversaryBoardView::GetStageHeaderRectTransform(int32_t) const { return nullptr; }
void AnniversaryBoardView::MarkGiftCollected(int32_t, AnniversaryItemType, bool) {}
void AnniversaryBoardView::AutoBreakRemainingBlocks(const std::function<void(int32_t)>&) {}
void AnniversaryBoardView::HideStageBoardInstant(int32_t) {}
void AnniversaryBoardView::HideAllInstant() {}
AnniversaryHeader* AnniversaryBoardView::Header() const { return nullptr; }

AnniversaryFinalCompletionView* AnniversaryFinalCompletionView::Build(platform::GameObject&, platform::GameObject*) {
    return nullptr;
}
void AnniversaryFinalCompletionView::Init(std::function<void()>) {}
void AnniversaryFinalCompletionView::ResetView() { isShown_ = false; }
void AnniversaryFinalCompletionView::Show(bool) { isShown_ = true; }
platform::Routine AnniversaryFinalCompletionView::ShowAfterBoardScaleOut() {
    Show(true);
    co_return;
}
platform::GameObject* AnniversaryFinalCompletionView::InteractionBlocker() const { return nullptr; }

void AnniversaryReward::Init(int32_t, const StageRewardPreview&, bool, bool, bool, bool, std::function<void(int32_t)>) {}
void AnniversaryReward::SetStageLabel(int32_t) {}
void AnniversaryReward::SetOpenButtonVisible(bool) {}

AnniversaryRewardController* AnniversaryRewardController::Build(platform::GameObject&) { return nullptr; }
void AnniversaryRewardController::Refresh(bool) {}
std::optional<platform::Sequence> AnniversaryRewardController::TweenToCurrentStage() { return std::nullopt; }
float AnniversaryRewardController::GetStageTrackProgress(int32_t) const { return 0.f; }
void AnniversaryRewardController::SetProgressInstant(float) {}
void AnniversaryRewardController::SetBackSliderInstant(int32_t) {}
