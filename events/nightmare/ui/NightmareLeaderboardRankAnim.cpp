// The board's rank-change animation, first-open scroll and debug rank buttons.
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"

platform::Routine NightmareLeaderboardPopupBase::PlayRankChange(int32_t, int32_t) { co_return; }
int32_t NightmareLeaderboardPopupBase::ApplyRankGlide(const std::vector<NightmareLeaderboardRow*>&,
                                                      std::vector<int32_t>&, float, float, platform::Vector2,
                                                      platform::Vector2, float) {
    return 0;
}
platform::Routine NightmareLeaderboardPopupBase::PlayRowLift(bool) { co_return; }
void NightmareLeaderboardPopupBase::SetRankAnimLayoutFrozen(bool) {}
platform::Routine NightmareLeaderboardPopupBase::PlayFirstOpenScroll() { co_return; }
void NightmareLeaderboardPopupBase::DebugPlayRankChange(bool) {}
void NightmareLeaderboardPopupBase::CreateDebugButtons() {}
platform::GameObject* NightmareLeaderboardPopupBase::CreateDebugButton(platform::Transform*, const std::string&,
                                                                       const std::string&, platform::Vector2,
                                                                       platform::Vector2, std::function<void()>) {
    return nullptr;
}
void NightmareLeaderboardPopupBase::StopRankChange(bool) {}
void NightmareLeaderboardPopupBase::StopFirstOpenScroll() {}
