#pragma once
// The guaranteed card packs in every run. Internal to the host (Host.cpp polls it per frame).
//
// The packs sell inside the album's own season (as the game reads it). Each frame
// "home button: CardGuaranteed<Gold|Rainbow> shown|hidden" is printed when that pack's home button
// starts or stops showing, and "popup: CardGuaranteedPackPopup <Gold|Rainbow> <price>, <discount>"
// ("popup: CardGuaranteedPackPopup Gold $4.99, 50%") once each time the pack's popup shows, with the
// texts the popup shows.

#include <string>

class FrameBase;
namespace platform {
class Button;
}

namespace tanglory {

class CardPackLines {
  public:
    void Poll();

  private:
    bool goldShown_ = false;
    bool rainbowShown_ = false;
    const void* popupShown_ = nullptr;  // the popup printed for, while it stays shown
};

// The card-pack popup the home flow opened: what a popup of the flow's waits on is for the player
// to answer, though the popup holds the flow through its step rather than a waiting push. False for
// any other popup, and for one opened from a home button.
bool IsCardPackFlowPopup(const FrameBase& popup);
// Closes the card-pack popup through its close button's path (which resumes the flow its step
// paused); false for any other popup.
bool CloseCardPackPopup(FrameBase& popup);

// The pack-opening screen, which the card claim chain shows before the home flow starts.
bool IsCardOpeningPopup(const FrameBase& popup);
// What the opened pack gave, as "card pack opened: Silver: 1-2 Rare new, 1-5 Common dup (+1 star)"
// (set and card numbers from 1, the rarity, new or duplicate with the stars it paid), for the
// pack-opening screen after its Open.
std::string CardPackOpenedLine(const FrameBase& popup);

// The claim chain's set and collection reward popups (after the packs, before the home flow).
bool IsCardChainRewardPopup(const FrameBase& popup);
// The button a player taps next on such a popup once it takes the tap (nullptr: not yet, or it is
// closing); when that tap closes the popup, line is what it gave: "set reward: set 1 +100 coins"
// (the set's number from 1 and its reward), or "collection reward: normal +2000 coins, badge
// CANormal, +1 CAGold" (normal or grand, the rewards as laid out, the badge by name).
platform::Button* CardChainRewardTap(FrameBase& popup, std::string& line);

}  // namespace tanglory
