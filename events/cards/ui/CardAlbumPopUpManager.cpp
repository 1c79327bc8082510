/*
 * Keeps three page views filled around the set in the centre and moves that centre on swipes and
 * arrow taps. Both inputs end in Turn, which works from currentIndex and reads the set from the
 * page now standing there. The pager stores no set of its own, so the pages are the shared state
 * and have to be filled by Init before a turn can find anything. Number text and click tracking
 * follow from the same lookup.
 */
#include "events/cards/ui/CardAlbumPopUpManager.h"

#include "events/cards/CardAlbumData.h"
#include "events/cards/CardAlbumTrackingService.h"
#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumPopup.h"
#include "events/cards/ui/CardAlbumUiUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"

namespace {

CardCollectionAlbum* CollectionOf(CardConfigSO* config) {
    CardConfigSO* used = config ? config : CardConfig::Config();
    return used ? &used->cardCollectionAlbum : nullptr;
}

}  // namespace

void CardAlbumPopUpManager::Awake() {
    hookNext_.Bind(nextBtn.Get(), this, &CardAlbumPopUpManager::OnNextBtnClick);
    hookPrev_.Bind(prevBtn.Get(), this, &CardAlbumPopUpManager::OnPrevBtnClick);
}

void CardAlbumPopUpManager::OnDestroy() {
    hookNext_.Unbind();
    hookPrev_.Unbind();
    // Set once InitPages has subscribed, so a pager destroyed before its first Init removes
    // nothing.
    if (listening_)
        if (platform::ScrollSnap* snap = scrollSnap.Get())
            snap->onPageChanged.Remove(this, &CardAlbumPopUpManager::OnCenteredPanel);
    listening_ = false;
}

CardAlbumPopup* CardAlbumPopUpManager::Page(int index) const {
    if (index < 0 || index >= static_cast<int>(_cardAlbumPopups.size())) return nullptr;
    return _cardAlbumPopups[index].Get();
}

CardAlbumData* CardAlbumPopUpManager::CurrentSet() const {
    CardAlbumPopup* page = CurrentPage();
    return page ? page->AlbumData() : nullptr;
}

// Runs once per pager; a second Init refills the same pages around another set. A missing template
// ends the loop early, and Page then returns null for the absent indexes, which callers check.
void CardAlbumPopUpManager::InitPages() {
    if (isInitialized) return;
    isInitialized = true;
    platform::Transform* parent = container ? static_cast<platform::Transform*>(container.Get()) : &transform();
    for (int i = 0; i < PageCount; ++i) {
        platform::GameObject* copy = platform::Instantiate(CardAlbumPopup::TemplateName, parent);
        CardAlbumPopup* page = copy ? copy->GetComponent<CardAlbumPopup>() : nullptr;
        if (!page) {
            platform::Debug::LogError("[CardAlbumPopUpManager] no page template \"" +
                                      std::string(CardAlbumPopup::TemplateName) + "\"");
            break;
        }
        page->SetCardAlbumPopUpManager(this);
        page->gameObject().SetActive(true);
        _cardAlbumPopups.emplace_back(page);
    }
    if (platform::ScrollSnap* snap = scrollSnap.Get()) {
        snap->Setup();
        currentIndex = snap->currentPage();
        // Subscribed after Setup and after currentIndex is read, so a page change raised during
        // setup does not count as a turn.
        snap->onPageChanged.Add(this, &CardAlbumPopUpManager::OnCenteredPanel);
        listening_ = true;
    }
    if (currentIndex < 0 || currentIndex >= PageCount) currentIndex = 0;
}

void CardAlbumPopUpManager::Init(CardAlbumData* set) {
    InitPages();
    ShowCardAlbumPopup(set);
    UpdateText();
}

void CardAlbumPopUpManager::ShowCardAlbumPopup(CardAlbumData* set) {
    CardCollectionAlbum* collection = CollectionOf(cardConfig);
    if (!set || !collection) return;
    // With currentIndex 2 the next page is (2+1)%3 = 0 and the previous is (2+2)%3 = 1. The three
    // indexes always differ, so no fill overwrites another.
    if (CardAlbumPopup* page = Page(currentIndex)) page->Init(set);
    if (CardAlbumPopup* page = Page(GetNextIndexPanel())) page->Init(collection->GetNextCardAlbum(set));
    if (CardAlbumPopup* page = Page(GetPreviousIndexPanel())) page->Init(collection->GetPreviousCardAlbum(set));
}

void CardAlbumPopUpManager::UpdateCardAlbumData() { ShowCardAlbumPopup(CurrentSet()); }

void CardAlbumPopUpManager::UpdateText() {
    CardCollectionAlbum* collection = CollectionOf(cardConfig);
    CardAlbumData* set = CurrentSet();
    if (!pagnitionTxt || !collection || !set) return;
    const int index = collection->GetIndexCardAlbum(set);
    if (index < 0) return;
    pagnitionTxt->SetText(card_album_ui::PageNumberText(index + 1, static_cast<int>(collection->CardAlbumDatas().size())));
}

void CardAlbumPopUpManager::TrackCurrentSet() {
    CardAlbumTrackingService::TrackClickSet(CollectionOf(cardConfig), CurrentSet());
}

void CardAlbumPopUpManager::ClearNewMarksOfCurrent() {
    if (CardAlbumPopup* page = CurrentPage()) page->ChangeStateFirstOpenCardAlbum();
}

void CardAlbumPopUpManager::Turn(int newIndex) {
    // Must come before currentIndex moves, or the marks of the arriving set would be cleared
    // instead. It also precedes the refill, so the leaving page, now a neighbour, is redrawn
    // without its marks.
    ClearNewMarksOfCurrent();
    currentIndex = newIndex;
    UpdateCardAlbumData();
    UpdateText();
    TrackCurrentSet();
}

void CardAlbumPopUpManager::OnCenteredPanel(int newIndex, int /*oldIndex*/) {
    // An arrow tap has already moved currentIndex when the scroll view reports that same page, so
    // the report stops here and the turn is not tracked twice.
    if (newIndex == currentIndex || newIndex < 0 || newIndex >= PageCount) return;
    Turn(newIndex);
}

void CardAlbumPopUpManager::OnNextBtnClick() {
    Turn(GetNextIndexPanel());
    if (platform::ScrollSnap* snap = scrollSnap.Get()) snap->NextPage();
}

void CardAlbumPopUpManager::OnPrevBtnClick() {
    Turn(GetPreviousIndexPanel());
    if (platform::ScrollSnap* snap = scrollSnap.Get()) snap->PreviousPage();
}
