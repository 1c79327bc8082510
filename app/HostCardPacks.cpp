/*
 * Reports on the card pack popups and works out which button a player would press on the card
 * reward screens. CardPackLines compares the current state with what it saw on the last poll and
 * prints only the changes. The free functions take a FrameBase, test its actual type and then read
 * that popup to build a line or find a button. They leave the tapping to the caller, apart from
 * CloseCardPackPopup, which runs the popup's close handler itself.
 */
#include "HostCardPacks.h"

#include <string>

#include "HostSupport.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/ui/Text.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumRewardPopup.h"
#include "events/cards/ui/CardCompleteRewardPopup.h"
#include "events/cards/ui/CardRewardPopup.h"
#include "HostHome.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/ProfileTypes.h"
#include "ui_kit/kit/KitButton.h"
#include "shop/offers/card_packs/CardGuaranteedPackPopup.h"
#include "shop/offers/card_packs/CardGuaranteedPackService.h"

namespace tanglory {
namespace {

// Gives "-" for a missing or empty text, so the printed line keeps its number of parts.
std::string TextOf(const platform::Ref<platform::Text>& text) {
    const platform::Text* shown = text.Get();
    return shown && !shown->text().empty() ? shown->text() : std::string("-");
}

}  // namespace

void CardPackLines::Poll() {
    // Prints on a change of state alone. Both flags start as false, so a button that is hidden on
    // the first poll prints nothing, and one that is available then prints "shown".
    auto follow = [](CardGuaranteedPackHandler& handler, bool& shown, const char* name) {
        const bool now = handler.IsEventAvailableToShow();
        if (now == shown) return;
        shown = now;
        Print(std::string("home button: ") + name + (now ? " shown" : " hidden"));
    };
    follow(CardGuaranteedPackService::GoldHandler(), goldShown_, "CardGuaranteedGold");
    follow(CardGuaranteedPackService::RainbowHandler(), rainbowShown_, "CardGuaranteedRainbow");

    FrameManager* frames = FrameManager::Instance();
    CardGuaranteedPackPopup* popup = frames ? frames->CheckShowingFrame<CardGuaranteedPackPopup>() : nullptr;
    if (!popup) {
        // Forgetting the popup once it is gone lets it be announced again when it next shows, even
        // if the same object is reused. The stored pointer is compared but not dereferenced, so it
        // may outlive the popup.
        popupShown_ = nullptr;
        return;
    }
    if (popupShown_ == popup) return;
    popupShown_ = popup;
    // InitPopUp writes the texts in the push's own frame, before this poll sees the popup.
    Print(std::string("popup: CardGuaranteedPackPopup ") + CardGuaranteedPackScreens::PackTypeName(popup->packType) +
          " " + TextOf(popup->priceTxt) + ", " + TextOf(popup->discountPercentTxt));
}

bool IsCardPackFlowPopup(const FrameBase& popup) {
    // The type test has to come first, as it is what makes the static_cast valid.
    return platform::detail::IsA<CardGuaranteedPackPopup>(popup) &&
           static_cast<const CardGuaranteedPackPopup&>(popup).isShowFromHomeFlow;
}

bool CloseCardPackPopup(FrameBase& popup) {
    if (!platform::detail::IsA<CardGuaranteedPackPopup>(popup)) return false;
    platform::detail::AsKnown<CardGuaranteedPackPopup>(&popup)->OnBtnCloseClicked();
    return true;
}

bool IsCardOpeningPopup(const FrameBase& popup) { return platform::detail::IsA<CardRewardPopup>(popup); }

std::string CardPackOpenedLine(const FrameBase& frame) {
    // The cast is unchecked: the caller must have confirmed the type with IsCardOpeningPopup.
    const auto& popup = static_cast<const CardRewardPopup&>(frame);
    CardConfigSO* config = CardConfig::Config();
    std::string line = std::string("card pack opened: ") + CardPackTypeName(popup.Type()) + ":";
    const char* separator = " ";
    for (const CardUnitData* card : popup.DrawnCards()) {
        // Both numbers stay 0 when there is no config or the card is not found in it, and the card
        // then prints as "0-0".
        int setNumber = 0;
        int cardNumber = 0;
        if (config) {
            const auto& sets = config->cardCollectionAlbum.cardAlbums;
            // Cards are matched by address, not by content, so a copy of a card would not be
            // found. The fifth card of the second set gives "2-5"; a nonzero setNumber then ends
            // the outer loop.
            for (size_t s = 0; s < sets.size() && !setNumber; ++s)
                for (size_t c = 0; c < sets[s].cardUnitDatas.size(); ++c)
                    if (&sets[s].cardUnitDatas[c] == card) {
                        setNumber = static_cast<int>(s) + 1;
                        cardNumber = static_cast<int>(c) + 1;
                        break;
                    }
        }
        line += separator + std::to_string(setNumber) + "-" + std::to_string(cardNumber) + " " +
                CardRarityName(card->Rarity());
        // The quantity is read after the draw, so more than 1 means the player already had the
        // card or drew it twice. Without a rarity entry the stars print as "(+0 stars)".
        if (card->Quantity() > 1) {
            const CardRarityConfig* rarity = config ? config->GetCardRarity(card->Rarity()) : nullptr;
            const int stars = rarity ? rarity->starDuplicate : 0;
            line += " dup (+" + std::to_string(stars) + (stars == 1 ? " star)" : " stars)");
        } else {
            line += " new";
        }
        separator = ", ";
    }
    if (popup.DrawnCards().empty()) line += " nothing drawn";
    return line;
}

bool IsCardChainRewardPopup(const FrameBase& popup) {
    return platform::detail::IsA<CardAlbumRewardPopup>(popup) || platform::detail::IsA<CardCompleteRewardPopup>(popup);
}

namespace {

platform::Button* Shown(platform::Button* button) {
    // A button under a hidden parent counts as not shown, since activeInHierarchy also covers the
    // parents.
    return button && button->gameObject().activeInHierarchy() ? button : nullptr;
}
platform::Button* Shown(const platform::Ref<KitButton>& kit) {
    KitButton* shown = kit.Get();
    return shown ? Shown(shown->gameObject().GetComponent<platform::Button>()) : nullptr;
}

}  // namespace

// A returned button with an empty line means that the tap leads to a further step; a filled line
// means that it closes the popup. The line is cleared first, so text from an earlier popup cannot
// be printed again.
platform::Button* CardChainRewardTap(FrameBase& frame, std::string& line) {
    line.clear();
    if (platform::detail::IsA<CardAlbumRewardPopup>(frame)) {
        auto* popup = platform::detail::AsKnown<CardAlbumRewardPopup>(&frame);
        // While the presentation runs or the popup is closing there is nothing to tap, and the
        // caller asks again on a later poll.
        if (!popup->IsPresentationDone() || popup->IsClosing()) return nullptr;
        platform::Button* close = Shown(popup->btnClose.Get());
        if (!close) return nullptr;
        int setNumber = 0;
        if (const CardConfigSO* config = CardConfig::Config()) {
            const auto& sets = config->cardCollectionAlbum.cardAlbums;
            for (size_t s = 0; s < sets.size(); ++s)
                if (&sets[s] == popup->AlbumData()) setNumber = static_cast<int>(s) + 1;
        }
        const CardAlbumData* set = popup->AlbumData();
        line = "set reward: set " + std::to_string(setNumber) + " " + (set ? RewardText(set->GetReward()) : "+nothing");
        return close;
    }
    if (!platform::detail::IsA<CardCompleteRewardPopup>(frame)) return nullptr;
    auto* popup = platform::detail::AsKnown<CardCompleteRewardPopup>(&frame);
    // Stage 0 has its own continue button, which leads on to the rewards, so no line is given yet.
    // Stages other than 0 and 1 offer no button.
    if (popup->Stage() == 0) return popup->IsLaidOut() ? Shown(popup->btnContinue1) : nullptr;
    if (popup->Stage() != 1) return nullptr;
    platform::Button* next = Shown(popup->btnContinue2);
    if (!next) return nullptr;
    line = std::string("collection reward: ") + (popup->IsNormalProcess() ? "normal" : "grand");
    const char* separator = " ";
    for (const auto& [cell, reward] : popup->LaidOut()) {
        line += separator;
        // For a badge the amount field holds the badge's type and not a quantity, so it is turned
        // into a name.
        line += reward.type == Reward::Type::Badge
                    ? "badge " + std::string(BadgeTypeName(static_cast<BadgeType>(reward.amount)))
                    : RewardText(reward);
        separator = ", ";
    }
    return next;
}

}  // namespace tanglory
