// The board's list: rows on demand, the sticky player row, row sizing, the mask, and the fit above
// the purchase banner.
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"

void NightmareLeaderboardPopupBase::RefreshRows(const std::vector<DizivUdedaruveLeaderboardEntry>&) {}
void NightmareLeaderboardPopupBase::RefreshPlayer(const DizivUdedaruveLeaderboardEntry*) {}
void NightmareLeaderboardPopupBase::ApplyVisibleRowHeight() {}
void NightmareLeaderboardPopupBase::UpdateStickyRow() {}
void NightmareLeaderboardPopupBase::ReserveStickyRowSpace() {}
void NightmareLeaderboardPopupBase::SetMaskExtraBottomPadding(float) {}
void NightmareLeaderboardPopupBase::ApplyMaskSoftness(bool) {}
void NightmareLeaderboardPopupBase::ClearTemplateRows() {}
void NightmareLeaderboardPopupBase::SetupStickyRow() {}
void NightmareLeaderboardPopup::FitListAboveBanner() {}
float NightmareLeaderboardPopup::GetRowViewportHeight() const { return -1.f; }
bool NightmareLeaderboardPopup::IsAdsBannerShown() { return false; }
