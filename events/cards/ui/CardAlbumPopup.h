#pragma once
// One page of the album pager: every card of one set (owned cards face up with their "+N" and
// "new" marks, the others locked), the owned count and its true fraction, the set reward and
// whether it was claimed, and two tooltip buttons. A tapped card opens enlarged in CardPopup.
// Turning the page (or closing it) clears the "new" marks of the set it showed. The card views
// are made on the first display and refilled for every set shown; a set with more cards than
// the views made so far gets the missing views, and views beyond a set's cards hide.
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace platform
class CardAlbumData;
class CardAlbumPopUpManager;
class CardCollectionAlbum;
class CardItem;
class KitButton;

class CardAlbumPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "CardAlbumPopup";
    // The card view each page copies, one per card of the set.
    static constexpr const char* CardItemTemplateName = "CardAlbumPopup/CardItem";
    static constexpr const char* TermCardTooltip = "CA_SET_POPUP1";
    static constexpr const char* TermRewardTooltip = "CA_SET_POPUP2";
    static void RegisterTemplate();

    CardCollectionAlbum* cardCollectionAlbum = nullptr;
    std::string cardItemTemplate = CardItemTemplateName;
    platform::Ref<platform::Transform> rootSpawn;
    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnNext;
    platform::Ref<KitButton> btnBack;
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::Image> rewardImg;
    platform::Ref<platform::Image> bgImg;
    platform::Ref<platform::Image> ribbonTitleImg;
    platform::Ref<platform::Image> frameImg;
    platform::Ref<platform::Text> txtValueFill;
    platform::Ref<platform::Text> txtValueReward;
    platform::Ref<platform::Text> txtCurrentIndexCardAlbum;
    platform::Ref<platform::Text> txtTitle;
    platform::Ref<platform::GameObject> groupProgress;
    platform::Ref<platform::GameObject> groupClaimed;
    platform::Ref<KitButton> btnToolTipCardInfor;
    platform::Ref<KitButton> btnToolTipRewardInfor;
    // Run time.
    std::vector<platform::Ref<CardItem>> cardItems;

    void Awake() override;
    void OnDestroy() override;

    void Init(CardAlbumData* cardAlbumData);
    void UpdateDisplay();
    void SetCardAlbumPopUpManager(CardAlbumPopUpManager* manager);
    void OnNext();
    void OnBack();
    void CheckShowButtonBackNext();
    void OnClose();
    // Every owned card of the shown set stops being new.
    void ChangeStateFirstOpenCardAlbum();
    // A card view was tapped: its card, world position and local scale.
    void OnShowCardInforPopup(CardItem* item, platform::Vector3 worldPosition, platform::Vector3 localScale);

    CardAlbumData* AlbumData() const { return _cardAlbumData; }
    bool IsUseCardData(const CardAlbumData* album) const { return album && album == _cardAlbumData; }
    // The views showing a card now (the first CardUnitDatas().size() of cardItems).
    int ShownCardViews() const;

  private:
    CardCollectionAlbum* Collection() const;
    void ShowCardTooltip();
    void ShowRewardTooltip();

    CardAlbumData* _cardAlbumData = nullptr;
    platform::Ref<CardAlbumPopUpManager> _cardAlbumPopupManager;
    KitClickHook hookClose_, hookNext_, hookBack_, hookCardTip_, hookRewardTip_;
};
