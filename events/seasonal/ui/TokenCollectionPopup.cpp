// Placeholder bodies, replaced by the popup's owner: no template, so pushing it answers none.
#include "events/seasonal/ui/TokenCollectionPopup.h"

#include "events/seasonal/ui/TokenItem.h"

void TokenCollectionPopup::RegisterTemplates() {}
void TokenCollectionPopup::Awake() { FrameBase::Awake(); }
void TokenCollectionPopup::Update() {}
void TokenCollectionPopup::OnEnable() {}
void TokenCollectionPopup::OnDisable() {}
void TokenCollectionPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    CommonLiveOpsFrame<TokenCollectionTutorialPopup>::OnShow(std::move(onCompleted), instant);
}
void TokenCollectionPopup::RefreshUI() {}
void TokenCollectionPopup::ScrollToStage(int32_t) {}
void TokenCollectionPopup::OnClose() {}
void TokenCollectionPopup::OnClickInfo() {}
TokenItem* TokenCollectionPopup::Focused() const { return nullptr; }

void TokenCollectionTutorialPopup::RegisterTemplates() {}
void TokenCollectionTutorialPopup::Awake() { FrameBase::Awake(); }
void TokenCollectionTutorialPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
}
void TokenCollectionTutorialPopup::OnClose() {}
bool TokenCollectionTutorialPopup::IsCloseShown() const { return false; }

void TokenItem::SetIndex(int32_t stage, bool isLast) {
    stageIndex = stage;
    _isLast = isLast;
}
void TokenItem::InitReward(const RewardPreview&, bool, ShowToolTipCard) {}
TokenItem::ItemStatus TokenItem::SetItemStatus(int32_t currentStage) {
    currentStatus = CalculateStatus(currentStage);
    return currentStatus;
}
TokenItem::ItemStatus TokenItem::CalculateStatus(int32_t) const { return ItemStatus::Lock; }
void TokenItem::AttachFx(platform::Transform*) {}
void TokenItem::DetachFx(platform::Transform*) {}
void TokenItem::RefreshMoreCardPackVisual() {}
void TokenItem::ShowTalkBox() {}
