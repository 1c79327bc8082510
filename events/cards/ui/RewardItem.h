#pragma once
// A reward cell of the card screens (star chest, set and collection rewards, unclaimed rewards):
// the reward's picture and amount. Coins read as the bare amount, every other kind as "x" and the
// amount; an amount of 0 hides the text. Card packs are drawn small, stars large with their text
// raised, and a card pack also carries the more-card-pack look and the stamp-card marker.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Math.h"
#include "ui_kit/rewards/Reward.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform
class MoreCardPackPurchaseSuccessIcon;
class StampCardPackMarker;

class RewardItem : public platform::Behaviour {
  public:
    platform::Ref<platform::Image> img;
    platform::Ref<platform::Text> txtValue;
    platform::Ref<MoreCardPackPurchaseSuccessIcon> cardIconModifier;
    platform::Ref<StampCardPackMarker> stampCardMarker;
    float scaleCoin = 1.2f;
    float scaleNormal = 0.6f;
    float scaleCard = 0.3f;
    // How far a Star cell's amount moves up, and the size factor of a Star cell.
    static constexpr float StarTextRise = 10.f;
    static constexpr float StarScale = 2.f;

    // A cell as the card screens' templates build it: a picture, its amount text below and the
    // hovering motion, under the parent at that position.
    static RewardItem* Build(platform::GameObject& parent, const std::string& name, platform::Vector2 position);

    // Shows the reward: its sprite, its amount text, its size by kind.
    void Init(Reward::Type type, const std::string& sprite, int value);
    bool HasValue() const { return _hasValue; }
    Reward::Type Type() const { return type; }
    int Value() const { return value; }
    // The amount text as Init writes it ("100" for coins, "x2" otherwise).
    static std::string ValueText(Reward::Type type, int value);
    // The image scale Init gives the kind.
    float ScaleFor(Reward::Type type) const;

  private:
    Reward::Type type = Reward::Type::Coins;
    int value = 0;
    bool _hasValue = false;
    // Where the amount text stood before a Star cell raised it, so a cached cell re-used for
    // another kind puts it back.
    bool textRaised_ = false;
};
