#include "events/cards/CardHomeEntries.h"

#include <utility>

#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumTemplates.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr const char* EntryId = "card_album";
// After every other feature's objects of the right column.
constexpr int32_t CardTabOrder = 1000;

}  // namespace

void RegisterCardHomeEntries() {
    HomeEntry entry;
    entry.buildFrame = [](HomeFrame& frame) { frame.cardConfig = CardConfig::Config(); };
    entry.holdsHomeEntryBusy = &CardConfigSO::IsClaimRewardChainRunning;
    // The menu bar's Card tab and its page.
    entry.buildRight = {CardTabOrder, [](HomeEntryBuild& build) {
                            if (MenuBarManager* bar = build.frame.menuBarManager.Get())
                                card_album_templates::BuildCardTab(build.frame.gameObject(), *bar);
                        }};
    // The page was built among the screen's widgets: it goes right under the bar, over them.
    entry.awake = {0, [](HomeFrame& frame) {
                       MenuBarManager* bar = frame.menuBarManager.Get();
                       platform::RectTransform* page = bar ? bar->rectCard.Get() : nullptr;
                       if (!page) return;
                       int target = bar->transform().GetSiblingIndex();
                       if (page->GetSiblingIndex() < target) --target;
                       page->SetSiblingIndex(target);
                   }};
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterCardHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
