// Placeholder: the main screen's tooltips come next.
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"

void SwampQuestMainScreen::SetupTooltipTargets() {}
void SwampQuestMainScreen::AddClick(platform::GameObject&, std::function<void()>) {}
bool SwampQuestMainScreen::CanShowTooltip() const { return false; }
void SwampQuestMainScreen::OnLeafClicked(int32_t) {}
void SwampQuestMainScreen::OnCoinsClicked() {}
bool SwampQuestMainScreen::ToggleSameTarget(int32_t) { return false; }
platform::Vector3 SwampQuestMainScreen::UserAnchor(int32_t) const { return {0, 0, 0}; }
void SwampQuestMainScreen::OpenLeafTooltip(int32_t, SwampQuestTooltip::Kind, std::optional<platform::Vector3>,
                                           platform::Vector2, const std::string&, std::optional<std::string>) {}
void SwampQuestMainScreen::OpenTooltip(SwampQuestTooltip::Kind, std::optional<platform::Vector3>, platform::Vector2,
                                       const std::string&, std::optional<std::string>) {}
platform::Routine SwampQuestMainScreen::OpenTooltipRoutine(SwampQuestTooltip::Kind, std::optional<platform::Vector3>,
                                                           platform::Vector2, std::string,
                                                           std::optional<std::string>) {
    co_return;
}
void SwampQuestMainScreen::OnTooltipHidden() {}
void SwampQuestMainScreen::CloseTooltipImmediate() {}
