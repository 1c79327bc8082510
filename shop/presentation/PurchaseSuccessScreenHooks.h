#pragma once
// What the purchase-success popup asks of the screens above the purchase presentation and of the
// card album: the coin bar its coins fly to, the key flight in the home screen, the home's tab and
// input, and the card model that opens the card packs a showing earned. The home screen, the
// level screen and the card album each fill their part at boot (wiring::ShopPage); a part left
// empty answers nothing (no bar, no flight, no card model: the finish callback then runs at once).
#include <functional>
#include <string>

#include "ui_kit/rewards/Reward.h"

class CardConfigSO;
namespace platform {
class GameObject;
}
class HomeFrame;
class ResourcesBar;

class PurchaseSuccessScreenHooks {
  public:
    // ---- the home screen ----
    // The coin bar of the home screen's current page (none without a home screen).
    static inline std::function<ResourcesBar*()> homeCoinBar;
    // Starts the home screen's key flight of the keys a showing granted; onEnd runs at its end.
    // False when none started (no home screen, no keys to fly).
    static inline std::function<bool(std::function<void()> onEnd)> giveTokenCollection;
    // Brings the home tab of the menu bar forward.
    static inline std::function<void()> focusHomeTab;
    // The hide action of a showing presented over that home screen: it blocks the home's input if
    // the home is still shown then.
    static inline std::function<std::function<void()>(HomeFrame* home)> blockHomeInputOnHide;

    // ---- the level screen ----
    // The level screen's coin bar (none outside a level).
    static inline std::function<ResourcesBar*()> levelCoinBar;

    // ---- the card album ----
    // The card configuration asset (none while the album is not loaded).
    static inline std::function<CardConfigSO*()> cards;
    // Card packs wait to be opened.
    static inline std::function<bool(CardConfigSO* cards)> hasCardPackWaitOpen;
    // Starts the claim chain of the waiting card packs.
    static inline std::function<void(CardConfigSO* cards)> checkClaimReward;
    // Runs action once, when the claim chain ends.
    static inline std::function<void(CardConfigSO* cards, std::function<void()> action)> onClaimComplete;
    // The picture of a card pack: the season's icon, else the album's; false when there is none.
    static inline std::function<bool(CardConfigSO* cards, Reward::Type type, std::string& sprite)> cardPackSprite;
    // Adds the card album's own look to a card-pack item's visual (under it, as the template is
    // built): its More artwork badge, which the item then binds to the pack it shows.
    static inline std::function<void(platform::GameObject& visual)> decorateCardPackItem;
};
