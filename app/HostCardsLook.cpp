#include "HostCardsLook.h"

#include <fmt/format.h>

#include "HostSupport.h"
#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardUnitData.h"
#include "events/cards/ui/CardAlbumPopUpManager.h"
#include "events/cards/ui/CardAlbumPopup.h"
#include "events/cards/ui/CardItem.h"
#include "events/cards/ui/CardPopup.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/StampCardTypes.h"
#include "events/cards/stamp_card/ui/StampCardHomeIcon.h"
#include "events/cards/stamp_card/ui/StampCardPopup.h"
#include "platform/ui/Selectable.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {
namespace {

CardPopup* ShownCardPopup() {
    FrameManager* frames = FrameManager::Instance();
    CardPopup* popup = frames ? frames->CheckShowingFrame<CardPopup>() : nullptr;
    return popup && popup->gameObject().activeInHierarchy() ? popup : nullptr;
}

CardAlbumPopup* ShownPage() {
    FrameManager* frames = FrameManager::Instance();
    CardAlbumPopUpManager* pager = frames ? frames->CheckShowingFrame<CardAlbumPopUpManager>() : nullptr;
    return pager && pager->gameObject().activeInHierarchy() ? pager->CurrentPage() : nullptr;
}

// The card's place in the album, from 1 ("set-card"), 0-0 when it is not in it.
std::pair<int, int> Place(const CardUnitData& card) {
    const CardConfigSO* config = CardConfig::Config();
    if (!config) return {0, 0};
    const auto& sets = config->cardCollectionAlbum.cardAlbums;
    for (size_t s = 0; s < sets.size(); ++s)
        for (size_t c = 0; c < sets[s].cardUnitDatas.size(); ++c)
            if (&sets[s].cardUnitDatas[c] == &card) return {int(s) + 1, int(c) + 1};
    return {0, 0};
}

}  // namespace

std::string AlbumCardLook::CardText(int set, int card, const std::string& rarity, int32_t quantity, bool isNew) {
    std::string text = fmt::format("{}-{} {}, ", set, card, rarity);
    if (quantity < 1) return text + "locked";
    return text + fmt::format("owned ×{}{}", quantity, isNew ? ", new" : "");
}

AlbumCardLook::Step AlbumCardLook::Poll(double now) {
    // A finger lands on what has stood reachable a moment.
    auto steady = [this, now](platform::GameObject* target) {
        if (!target || !target->activeInHierarchy() || !platform::UIPointer::IsReachable(*target)) {
            steadySince_.reset();
            return false;
        }
        if (!steadySince_) steadySince_ = now;
        return now - *steadySince_ >= kSteadySeconds - 1e-9;
    };
    switch (phase_) {
        case Phase::Pick: {
            CardAlbumPopup* page = ShownPage();
            if (!page || ShownCardPopup()) return Step::Busy;
            std::vector<CardItem*> cards;
            for (const platform::Ref<CardItem>& ref : page->cardItems)
                if (CardItem* item = ref.Get(); item && item->gameObject().activeInHierarchy() && item->CardData())
                    cards.push_back(item);
            // An empty page has no card to look at: the look ends without a line.
            if (cards.empty()) return Step::Done;
            // The draw's low bit only marks it as drawn (never 0): the pick is from the bits above.
            CardItem* card = cards[(draw_ >> 1) % cards.size()];
            platform::GameObject* button = KitButtonObject(card->btnClick);
            if (!button) button = card->btnClick ? &card->btnClick->gameObject() : nullptr;
            if (!steady(button)) return Step::Busy;
            steadySince_.reset();
            if (!platform::UIPointer::Click(button)) return Step::Busy;
            phase_ = Phase::Open;
            return Step::Busy;
        }
        case Phase::Open: {
            // The enlarged card stands once its flight has ended and its close button has come.
            CardPopup* popup = ShownCardPopup();
            if (!popup || !popup->WaitUntilClose() || !popup->CardData()) return Step::Busy;
            platform::GameObject* close = KitButtonObject(popup->btnClose);
            if (!steady(close)) return Step::Busy;
            const CardUnitData& card = *popup->CardData();
            const auto [set, number] = Place(card);
            Print("visit: card " +
                  CardText(set, number, CardRarityName(card.Rarity()), card.Quantity(), card.IsNew()));
            steadySince_.reset();
            platform::UIPointer::Click(close);
            phase_ = Phase::Close;
            return Step::Busy;
        }
        case Phase::Close:
            return ShownCardPopup() ? Step::Busy : Step::Done;
    }
    return Step::Done;
}

StampCardLook::StampCardLook()
    : shown_([this](FrameBase* frame) {
          if (tappedAt_ && frame && platform::detail::IsA<StampCardPopup>(*frame)) opened_ = true;
      }) {
    FrameBase::OnFrameShown.Add(shown_);
}

StampCardLook::~StampCardLook() { FrameBase::OnFrameShown.Remove(shown_); }

StampCardLook::Step StampCardLook::Poll(double now) {
    // The popup the tap opened: the home visit answers it (and may have already, between two polls).
    if (opened_) return Step::Done;
    StampCardHomeIcon* icon = platform::FindObjectOfType<StampCardHomeIcon>();
    platform::GameObject* content = icon ? (icon->content ? icon->content.Get() : &icon->gameObject()) : nullptr;
    platform::Button* button = icon ? icon->openButton.Get() : nullptr;
    // No cycle open, no button: the card is not there to look at.
    if (!tappedAt_ && (!content || !content->activeInHierarchy() || !button)) return Step::Done;
    // Tapped, and the screen went away meanwhile: the caller's bound ends the wait.
    if (!icon || !button) return Step::Busy;
    if (icon->IsOpening() || (tappedAt_ && now - *tappedAt_ < kRetapSeconds)) return Step::Busy;
    if (!Pressable(button)) {
        steadySince_.reset();
        return Step::Busy;
    }
    if (!steadySince_) steadySince_ = now;
    if (now - *steadySince_ < kSteadySeconds - 1e-9) return Step::Busy;
    steadySince_.reset();
    if (!platform::UIPointer::Click(&button->gameObject())) return Step::Busy;
    if (!tappedAt_) {
        StampCardManager* manager = StampCardManager::Find();
        const std::optional<StampCardSnapshot> card = manager ? manager->GetSnapshot() : std::nullopt;
        Print(card ? fmt::format("visit: stamp_card {}/{} ({})", card->Stamps, card->MaxStamps,
                                 StampCardTierName(card->Tier))
                   : std::string("visit: stamp_card"));
    }
    tappedAt_ = now;
    return Step::Busy;
}

}  // namespace tanglory
