#include "events/nightmare/ui/NightmareLeaderboardRow.h"

void NightmareLeaderboardRow::Awake() {}
void NightmareLeaderboardRow::Bind(const DizivUdedaruveLeaderboardEntry&) {}
void NightmareLeaderboardRow::SetRank(int32_t rank) { _rank = rank; }
void NightmareLeaderboardRow::SetRankMoving(bool, bool) {}
void NightmareLeaderboardRow::SetLift(float, float) {}
void NightmareLeaderboardRow::ResetLift() {}
void NightmareLeaderboardRow::AttachRankFx(platform::GameObject*, platform::GameObject*) {}
void NightmareLeaderboardRow::PlayRankFinishFx() {}
void NightmareLeaderboardRow::StopRankFinishFx() {}
void NightmareLeaderboardRow::OnChestClicked() {}
NightmareLeaderboardRow* NightmareLeaderboardRow::BuildTemplateRow(platform::GameObject&, const std::string&) {
    return nullptr;
}
bool NightmareLeaderboardRow::UsesPlayerVariant(const void*) const { return false; }

void NightmareLeaderboardDragForwarder::OnInitializePotentialDrag(platform::PointerEventData&) {}
void NightmareLeaderboardDragForwarder::OnBeginDrag(platform::PointerEventData&) {}
void NightmareLeaderboardDragForwarder::OnDrag(platform::PointerEventData&) {}
void NightmareLeaderboardDragForwarder::OnEndDrag(platform::PointerEventData&) {}
void NightmareLeaderboardDragForwarder::OnScroll(platform::PointerEventData&) {}

namespace NightmareLeaderboardUi {
platform::RectTransform* GetViewport(platform::ScrollRect*) { return nullptr; }
float GetCenteredNormalizedPosition(platform::RectTransform*, platform::ScrollRect*, float) { return 1.f; }
float ApplyVisibleRowHeight(const std::vector<NightmareLeaderboardRow*>&, platform::Transform*, platform::ScrollRect*,
                            int32_t, float) {
    return 0.f;
}
bool IsFullyVisible(platform::RectTransform*, platform::ScrollRect*) { return false; }
}  // namespace NightmareLeaderboardUi
