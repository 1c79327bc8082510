/*
 * Follows one home bar's catch-up run from poll to poll and prints its result when it ends. With
 * no run held, Poll looks for a busy bar and keeps a reference to it; later polls wait until that
 * bar is idle.
 */
#include "HostTokenBar.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "HostHome.h"
#include "HostSupport.h"
#include "events/seasonal/ui/TokenStageProgressBar.h"
#include "platform/engine/GameObject.h"

namespace tanglory {

namespace {

// A run paused by a chest still counts as under way, else its line would come before the run had
// ended.
bool Busy(const TokenStageProgressBar& bar) {
    return bar.IsRunning() || bar.IsPausedByChest();
}

}  // namespace

void TokenBarLines::Poll() {
    if (TokenStageProgressBar* bar = running_.Get()) {
        if (Busy(*bar)) return;
        std::string line = fmt::format("token bar: {:.1f} → {:.1f}", bar->RunFrom(), bar->Fill());
        for (const TokenStageProgressBar::PaidStage& paid : bar->RunPaid())
            line += fmt::format(", stage {} paid {}", paid.stage, RewardTexts(paid.rewards));
        Print(line);
        running_.Reset();
        return;
    }
    // A bar gone with its screen mid-run prints nothing: the next visit's run shows the rest.
    running_.Reset();
    for (TokenStageProgressBar* bar : platform::FindObjectsOfType<TokenStageProgressBar>()) {
        if (Busy(*bar)) {
            running_ = platform::Ref<TokenStageProgressBar>(bar);
            return;
        }
    }
}

}  // namespace tanglory
