#include "events/nightmare/DizivUdedaruveBots.h"

// Placeholder: the rival pool and the boards.
const std::vector<std::string>& DizivUdedaruveBotPool::Names() {
    static const std::vector<std::string> names;
    return names;
}
int32_t DizivUdedaruveBots::XorShift32::NextInt(int32_t) { return 0; }
std::string DizivUdedaruveBots::BotSeed() { return {}; }
uint32_t DizivUdedaruveBots::Fnv1a(std::string_view) { return 0; }
std::vector<DizivUdedaruveBots::Bot> DizivUdedaruveBots::Generate(std::string_view, int32_t,
                                                                  const std::vector<std::string>*) {
    return {};
}
std::vector<DizivUdedaruveLeaderboardEntry> DizivUdedaruveBots::BuildGroupBoard(
    std::string_view, const std::vector<DizivUdedaruveLeaderboardEntry>*) {
    return {};
}
std::vector<DizivUdedaruveLeaderboardEntry> DizivUdedaruveBots::BuildOnlineBoard(
    const std::vector<DizivUdedaruveLeaderboardEntry>&) {
    return {};
}
std::vector<DizivUdedaruveLeaderboardEntry> DizivUdedaruveBots::BuildBoard(DizivUdedaruveLeaderboardEntry,
                                                                           const std::vector<Bot>&) {
    return {};
}
std::vector<DizivUdedaruveLeaderboardEntry> DizivUdedaruveBots::Rank(std::vector<DizivUdedaruveLeaderboardEntry> e) {
    return e;
}
bool DizivUdedaruveBots::ContainsIgnoreCase(const std::vector<std::string>*, std::string_view) { return false; }
