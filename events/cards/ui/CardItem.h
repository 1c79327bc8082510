#pragma once
// One card face of the opening screens: the picture and name, the stars of its rarity (one more
// than the rarity's value; Secret cards use their own stars, frame, lock and back), the "+N"
// badge of a duplicate, the "new" mark, and the star a duplicate turns into.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace platform
class CardAlbumData;
class CardUnitData;
class KitButton;
class StarExchange;
struct CardRarityConfig;

class CardItem : public platform::Behaviour {
  public:
    using ClickAction = std::function<void(CardItem*, platform::Vector3, platform::Vector3)>;

    platform::Ref<platform::Image> image;
    platform::Ref<platform::GameObject> imgNew;
    platform::Ref<platform::Image> lockImg;
    platform::Ref<platform::Image> backImg;
    platform::Ref<platform::GameObject> activeObj;
    platform::Ref<platform::Image> imgNum;
    platform::Ref<platform::Text> txtNum;
    platform::Ref<KitButton> btnClick;
    platform::Ref<platform::Text> txtName;
    platform::Ref<platform::Text> txtNameDisable;
    platform::Ref<platform::Image> imgRibbon;
    platform::Ref<platform::Image> imgFrameBound;
    // The star effect is made from the template registered as StarTemplateName under the popup
    // on first use, then kept; this copy of it gives the timing a new card waits for.
    static constexpr const char* StarTemplateName = "CardRewardPopup/StarExchange";
    platform::Ref<StarExchange> starExchangeTemplate;
    float timeHide = 0.5f;
    float timeWaitExchangeStar = 0.25f;
    std::vector<platform::Ref<platform::Image>> listStars;
    std::vector<platform::Ref<platform::Image>> listStarsSpecial;
    std::string lockSpriteNormal = "card_lock", lockSpriteSpecial = "card_lock_secret";
    std::string backSpriteNormal = "card_back", backSpriteSpecial = "card_back_secret";
    std::string starUnlock = "card_star_on", starLock = "card_star_off";
    std::string frameBoundNormal = "card_frame", frameBoundSpecial = "card_frame_secret";
    platform::Ref<platform::GameObject> fxShowVip;
    platform::Ref<platform::GameObject> fxShowNormal;
    float scaleLockImgSpecial = 1.06f;
    platform::Color colorSpecialTxtName{1.f, 0.84f, 0.25f, 1.f};

    void Awake() override;
    void OnDestroy() override;
    void OnDisable() override;

    void Init(CardAlbumData* cardAlbumData, CardUnitData* cardUnitData, ClickAction actionClick, bool isShowNumCard,
              bool isShowInCardPopup);
    // Face down.
    void ResetCardBeforeShow();
    // Face up.
    void CallShowCardOpen();
    void ShowBorderCard();
    void HideCard(std::function<void()> action);
    void ExChangeStar(platform::Vector3 posEndStar, int index, std::function<void()> actionComplete,
                      platform::Transform* popupParent);
    void OnShowFx();
    void OnHideFx();

    bool IsSpecialCard() const;
    CardUnitData* CardData() const { return _data; }
    StarExchange* StarEffect() const { return _starExChange.Get(); }
    // The stars shown now (in the list of the card's kind).
    int ShownStarCount() const;

  private:
    void OnClick();
    std::vector<platform::Ref<platform::Image>>& StarsOfKind();
    void HideAllStars();

    ClickAction _actionClick;
    CardUnitData* _data = nullptr;
    const CardRarityConfig* _cardRarityConfig = nullptr;
    platform::Ref<StarExchange> _starExChange;
    platform::Tween _hide;
    platform::Tween _wait;
    KitClickHook hookClick_;
};
