#pragma once
// Developer page of the card collection: one pack of each type waiting to be opened, 100 card
// stars, the bulk openings, the pity and chest-drop state, and two album-wide actions built from
// the star button: "Reset CA Data" (the album back to a first-time player's, so its feature
// analytics go out again) and "Full Current CA" (every card owned once and new, every set reward
// claimable again).
#include "events/cards/CardConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class CardConfigSO;

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

class CardCollectionPanel : public platform::Behaviour {
  public:
    static constexpr const char* ResetCardAlbumButtonName = "Reset CA Data";
    static constexpr const char* ClaimCurrentCardAlbumProcessButtonName = "Full Current CA";
    static constexpr const char* MissingConfigText = "[DEVTOOL] Thiếu CardConfig";

    // Adds the panel to the page root, builds its controls (each named as its field with the
    // first letter upper-cased), takes the loaded card configuration and binds.
    static void BuildPage(platform::GameObject& root);

    // Held weakly: a reloaded configuration leaves it empty, never dangling.
    platform::Ref<CardConfigSO> cardConfig;
    platform::Button* bronzePackBtn = nullptr;
    platform::Button* emeraldPackBtn = nullptr;
    platform::Button* silverPackBtn = nullptr;
    platform::Button* amethystPackBtn = nullptr;
    platform::Button* goldPackBtn = nullptr;
    platform::Button* rubyPackBtn = nullptr;
    platform::Button* rainBowPackBtn = nullptr;
    platform::Button* addStarBtn = nullptr;
    platform::Button* Open10SilverPackBtn = nullptr;
    platform::Button* Open100RubyPackBtn = nullptr;
    platform::Text* txtCardPityState = nullptr;

    // Binds the ten buttons and, when the star button exists, makes the two album buttons beside
    // it. Once per panel.
    void Bind();
    void OnEnable() override;
    void RefreshCardPityState();

    void OnClickResetCardAlbumData();
    void OnClickClaimCurrentCardAlbumProcess();

    // The two buttons made from the star button (none before Bind or without it).
    platform::Button* ResetCardAlbumButton() const { return resetButton_; }
    platform::Button* ClaimCurrentCardAlbumProcessButton() const { return claimButton_; }

  private:
    platform::Button* MakeAlbumButton(const char* name, float y, void (CardCollectionPanel::*handler)());

    bool bound_ = false;
    platform::Button* resetButton_ = nullptr;
    platform::Button* claimButton_ = nullptr;
};
