// Placeholder: the presentations come next.
#include "events/swamp_quest/ui/SwampQuestMainScreen.h"

platform::Routine SwampQuestMainScreen::PlaySequence(SwampQuestState) { co_return; }
platform::Routine SwampQuestMainScreen::WinLevelPop(SwampQuestState, int32_t, bool) { co_return; }
platform::Routine SwampQuestMainScreen::JumpAll(int32_t, int32_t, bool, std::optional<int32_t>) { co_return; }
platform::Routine SwampQuestMainScreen::JumpUser(int32_t) { co_return; }
platform::Routine SwampQuestMainScreen::JumpBotsTo(int32_t, int32_t) { co_return; }
platform::Routine SwampQuestMainScreen::LoseAnim(int32_t) { co_return; }
platform::Routine SwampQuestMainScreen::ShakeClockAndHideBubble() { co_return; }
platform::Routine SwampQuestMainScreen::SinkBots(int32_t, int32_t, bool) { co_return; }
platform::Routine SwampQuestMainScreen::ShrinkLeaf(int32_t) { co_return; }
std::optional<platform::Tween> SwampQuestMainScreen::CountPlayers(int32_t) { return std::nullopt; }
void SwampQuestMainScreen::LayoutStatic(const SwampQuestState&) {}
void SwampQuestMainScreen::PreviewJump() {}
void SwampQuestMainScreen::PreviewLose() {}
platform::Routine SwampQuestMainScreen::PreviewRoutine(int32_t, int32_t) { co_return; }
platform::Routine SwampQuestMainScreen::PreviewLoseRoutine(int32_t) { co_return; }
int32_t SwampQuestMainScreen::PreviewSeed() const { return 1; }
std::vector<int32_t> SwampQuestMainScreen::PreviewPlayerCounts() const { return {}; }
std::function<int32_t(int32_t)> SwampQuestMainScreen::PreviewVisibleProfiles() const { return nullptr; }
