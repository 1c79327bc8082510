/*
 * Walks the card album through the buttons a player would press and prints what each page shows.
 * WalkAlbum drives the engine itself, ticking frames between taps, and a step that cannot go on
 * prints one line and ends the walk. Once the pager is open, PageLine turns its current page into
 * text before the next arrow is tapped. The pager is closed before the menu bar goes Home.
 */
#include "HostAlbum.h"

#include <fmt/format.h>

#include <functional>
#include <string>

#include "HostSupport.h"
#include "events/cards/CardAlbumData.h"
#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumItem.h"
#include "events/cards/ui/CardAlbumPopUpManager.h"
#include "events/cards/ui/CardAlbumPopup.h"
#include "events/cards/ui/HomeCardAlbum.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {
namespace {

// Frames, up to a bound (two seconds of the fixed step), until the condition holds.
bool Until(platform::Engine& engine, const std::function<bool()>& condition) {
    for (int frame = 0; frame < 120; ++frame) {
        if (condition()) return true;
        engine.Tick();
    }
    // The condition gets one more look after the last tick, so a change made by frame 120 still
    // counts.
    return condition();
}

std::string PageLine(CardAlbumPopUpManager& pager) {
    CardAlbumData* set = pager.CurrentSet();
    CardConfigSO* config = CardConfig::Config();
    if (!set || !config) return "album page: nothing shown";
    const int index = config->cardCollectionAlbum.GetIndexCardAlbum(set) + 1;
    // The label on screen is preferred, such as "01/03"; the one-based set index stands in when
    // the pager has no such text.
    const std::string number = pager.pagnitionTxt ? pager.pagnitionTxt->text() : std::to_string(index);
    // Claimed is asked first, so a set already claimed is not printed as claimable.
    const std::string state = set->IsClaimed() ? "claimed" : set->CanClaim() ? "claimable" : "open";
    CardAlbumPopup* page = pager.CurrentPage();
    const std::string shown = page && page->txtValueFill ? page->txtValueFill->text() : "?";
    return fmt::format("album page {}: set {} {} owned, {} new ({})", number, index, shown, set->CountNewCard(),
                       state);
}

}  // namespace

void WalkAlbum(platform::Engine& engine) {
    MenuBarManager* bar = MenuBarManager::Instance();
    if (!bar || !bar->buttonCard) {
        Print("album: no Card tab on this screen");
        return;
    }
    bar->OpenCard();
    HomeCardAlbum* page = nullptr;
    // The lookup runs again each frame because the page may not exist until the tab opens. The
    // slide must have ended too, or the tile would be tapped while the content still moves.
    const bool opened = Until(engine, [&page] {
        page = platform::FindObjectOfType<HomeCardAlbum>();
        return page && page->isActiveAndEnabled() && !MenuBarManager::IsContentMoving();
    });
    if (!opened || !page) {
        Print("album: the Card tab did not open");
        return;
    }
    if (page->cardAlbumItems.empty() || !page->cardAlbumItems.front() || !page->cardAlbumItems.front()->btnOpen) {
        Print("album: no sets");
        return;
    }
    page->cardAlbumItems.front()->btnOpen->OnClicked.Invoke();
    FrameManager* frames = FrameManager::Instance();
    CardAlbumPopUpManager* pager = frames ? frames->CheckShowingFrame<CardAlbumPopUpManager>() : nullptr;
    if (!pager) {
        Print("album: the album pager did not open");
        return;
    }
    const size_t sets = page->cardAlbumItems.size();
    for (size_t i = 0; i < sets; ++i) {
        engine.Tick();
        Print(PageLine(*pager));
        // No tap follows the last set: 3 sets give 3 lines and 2 taps.
        if (i + 1 < sets && pager->nextBtn) pager->nextBtn->OnClicked.Invoke();
    }
    if (CardAlbumPopup* current = pager->CurrentPage(); current && current->btnClose)
        current->btnClose->OnClicked.Invoke();
    engine.Tick();
    Print(std::string("album: closed, back to the ") + (pager->gameObject().activeSelf() ? "pager" : "Card tab"));
    Until(engine, [] { return !MenuBarManager::IsContentMoving(); });
    bar->OpenHome();
    Until(engine, [] { return !MenuBarManager::IsContentMoving(); });
}

}  // namespace tanglory
