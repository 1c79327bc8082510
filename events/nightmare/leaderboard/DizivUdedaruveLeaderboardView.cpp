#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"

// Placeholder: the board cache is being built; loads answer false.
void DizivUdedaruveLeaderboardView::LoadEntries(LoadCallback onDone) {
    if (onDone) onDone(false, std::nullopt);
}
void DizivUdedaruveLeaderboardView::Prefetch() {}
void DizivUdedaruveLeaderboardView::InvalidateCache() {}
void DizivUdedaruveLeaderboardView::SetCache(const Entries&) {}
DizivUdedaruveLbPlayer DizivUdedaruveLeaderboardView::GetLbPlayer() { return {}; }
void DizivUdedaruveLeaderboardView::ResetForTests() {}
