// Placeholder: the screen itself comes next.
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"

#include "events/swamp_quest/SwampQuestEvent.h"

SwampQuestMainScreen::SwampQuestMainScreen() = default;
SwampQuestMainScreen::~SwampQuestMainScreen() = default;
void SwampQuestMainScreen::Setup(SwampQuestPresentation mode, std::function<void()> onAnimDone, bool byClick) {
    _mode = mode;
    _onAnimDone = std::move(onAnimDone);
    _byClick = byClick;
    _onLevelExit = nullptr;
}
void SwampQuestMainScreen::SetLevelExit(std::function<void()> onLevelExit) { _onLevelExit = std::move(onLevelExit); }
std::optional<std::vector<int32_t>> SwampQuestMainScreen::PlayerCounts() const { return std::nullopt; }
void SwampQuestMainScreen::Awake() { SwampQuestFrame::Awake(); }
void SwampQuestMainScreen::OnShow(std::function<void()> onCompleted, bool instant) {
    SwampQuestFrame::OnShow(std::move(onCompleted), instant);
}
void SwampQuestMainScreen::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    SwampQuestFrame::Hide(std::move(onCompleted), instant, holdCallback);
}
void SwampQuestMainScreen::OnCloseClicked() { SwampQuestFrame::OnCloseClicked(); }
void SwampQuestMainScreen::Update() {}
void SwampQuestMainScreen::OnDisable() {}
int32_t SwampQuestMainScreen::PlayersValue(const SwampQuestState&) const { return 0; }
std::string SwampQuestMainScreen::BubbleText(int32_t, int32_t) const { return {}; }
void SwampQuestMainScreen::SetBubbleText(int32_t, int32_t) {}
void SwampQuestMainScreen::SetLevelText(int32_t) {}
void SwampQuestMainScreen::SetPlayersText(int32_t) {}
void SwampQuestMainScreen::RefreshTexts() {}
void SwampQuestMainScreen::ApplyTexts(const SwampQuestState&) {}
void SwampQuestMainScreen::RefreshHeader(const SwampQuestState&) {}
void SwampQuestMainScreen::ShowFailedHeader() {}
void SwampQuestMainScreen::RefreshMilestones(const SwampQuestState&) {}
bool SwampQuestMainScreen::BubbleAllowed() const { return false; }
void SwampQuestMainScreen::PlaceBubble() {}
platform::Tween SwampQuestMainScreen::SetBubbleVisible(bool, bool) { return {}; }
bool SwampQuestMainScreen::WillShowTutorial(const SwampQuestState&) const { return false; }
int32_t SwampQuestMainScreen::RequiredAt(const SwampQuestState&, int32_t) const { return 1; }
int32_t SwampQuestMainScreen::VisibleAt(int32_t) const { return 1; }
int32_t SwampQuestMainScreen::PlayersAt(int32_t) const { return 0; }
void SwampQuestMainScreen::ShowContinueButton(bool) {}
void SwampQuestMainScreen::SetCloseInteractable(bool) {}
void SwampQuestMainScreen::StopRoutines() { StopAllCoroutines(); }
bool SwampQuestMainScreen::ContinueShown() const { return false; }
bool SwampQuestMainScreen::CloseInteractable() const { return true; }
const std::string& SwampQuestMainScreen::LevelText() const { static const std::string s; return s; }
const std::string& SwampQuestMainScreen::PlayersText() const { static const std::string s; return s; }
const std::string& SwampQuestMainScreen::BubbleLevelText() const { static const std::string s; return s; }
std::string SwampQuestMainScreen::ActiveHeader() const { return {}; }
