#pragma once
// The full-screen popup in which the player opens one card pack: the pack arrives, Open draws the
// cards (and takes the pack off its queue), the pack drops and the cards fly out one by one face
// up, then all of them lie in a grid; Close turns every duplicate into stars that fly into the
// star-chest panel (or, with none, shrinks the cards) and hides the popup, then runs the
// opener's action once. Skip, from Open on, lays the grid out at once. One instance, made by the
// popup manager, serves every opening; Init returns it to its start.
#include <functional>
#include <string>
#include <vector>

#include "events/cards/CardUnitData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "player_data/record/CardPackType.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class RectTransform;
class Text;
}  // namespace platform
class CardItem;
class KitButton;
class PanelStarChest;

struct SkinByCardPackType {
    CardPackType type = CardPackType::None;
    std::string skin;
};
struct ColorFxByCardPackType {
    CardPackType type = CardPackType::None;
    platform::Color color{1.f, 1.f, 1.f, 1.f};
};

// The pack's drop after Open: a clip of dropSeconds; its completion runs once, at the clip's end,
// when forced to its end, or when the controller is disabled.
class CardPackDropController : public platform::Behaviour {
  public:
    float dropSeconds = 0.5f;
    void Awake() override;
    void OnDisable() override;
    float Drop(std::function<void()> complete);
    void ForceEndAnim();
    void ResetPosStart();

  private:
    platform::Vector3 posStart{};
    platform::Tween _tween;
    std::function<void()> _complete;
};

class CardRewardPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "CardRewardPopup";
    static constexpr float PackAwayHeight = -2000.f;
    // Registers the template (idempotent): the pack, the three buttons, the titles, a grid of
    // SlotCount card slots in rows of three with a vanish effect each, the flying and waiting
    // cards and the star-chest panel.
    static void RegisterTemplate();
    static constexpr int SlotCount = 9;

    std::vector<SkinByCardPackType> skinByCardPackTypes;
    std::vector<ColorFxByCardPackType> colorFxByCardPackTypes;
    float timeStartShowCard = 0.f;
    // The pack's clips (no skeletal animation in this engine: their lengths stand for them).
    float animStartSeconds = 0.6f;
    float animOpenSeconds = 0.5f;
    // The card's flip clip; 0: no clip, the card stays face down until the grid.
    float flipSeconds = 0.4f;
    platform::Ref<platform::GameObject> ske;
    std::string currentSkin;
    platform::Ref<platform::GameObject> fxCardPack;
    platform::Ref<platform::Transform> posStartFlyCard;
    platform::Ref<platform::Transform> posChestStart;
    platform::Ref<platform::GameObject> fxRipCard1;
    platform::Ref<platform::GameObject> fxRipCard2;
    platform::Ref<CardPackDropController> cardPackDropController;
    platform::Ref<platform::RectTransform> rootCardFlyInAnimPackDrop;
    platform::Ref<KitButton> buttonClose;
    platform::Ref<KitButton> buttonOpen;
    platform::Ref<KitButton> buttonSkip;
    platform::Ref<platform::GameObject> groupFreeFirstPack;
    platform::Ref<platform::GameObject> titleBase;
    platform::Ref<platform::GameObject> textClose;
    platform::Ref<platform::GameObject> groupCard;
    std::vector<platform::Ref<CardItem>> listCard;
    platform::Ref<PanelStarChest> panelStarChest;
    float timeHideTitle = 0.5f;
    float timeWaitDropDownChest = 0.5f;
    float timeScaleGroupCard = 0.5f;
    std::vector<platform::Ref<platform::RectTransform>> rows;
    std::vector<platform::Ref<platform::GameObject>> fxHideCards;
    float timeWaitPerFly = 0.5f;
    platform::Ref<CardItem> cardItemFly;
    platform::Ref<CardItem> cardItemWaitOpen;
    float scaleCardItemFly = 1.7f;
    float cardWaitOpenShakeStrength = 5.f;

    void Init(CardPackType type, std::function<void()> actionClose, bool isFreeCardStart);
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnOpen();
    void OnSkip();
    void OnClose();

    void Awake() override;
    void OnDestroy() override;

    const std::string& GetSkinByCardPackType(CardPackType type) const;
    platform::Color GetColorVFXByCardPackType(CardPackType type) const;

    CardPackType Type() const { return _type; }
    // The queue the pack was taken from (the type asked for, before season resolution).
    CardPackType QueuedType() const { return _queuedType; }
    const std::vector<CardUnitData*>& DrawnCards() const { return _listCardClaim; }
    const std::vector<CardItem*>& CardsSet() const { return _listCardSet; }
    bool IsShowAllDone() const { return isShowAllDone; }
    bool IsRevealRunning() const { return _revealRunning; }
    // How many cards the reveal has turned face up so far.
    int RevealedCount() const { return _revealed; }
    int StarsArrived() const { return numberStarDoneEffect; }
    int StarsNeeded() const { return totalStarNeedToDoneEffect; }
    bool IsCloseDone() const { return _isClose; }
    // How many openings this instance was prepared for (Init calls).
    int Openings() const { return _openings; }

  private:
    void ShowAllCardOpened(bool isSkip);
    void ClaimStarDuplicate(std::function<void()> finalAction);
    void TryFinish(const std::function<void()>& finalAction);
    void HideAndCallActionClose();
    void PlaceFlyingAtStart();
    platform::Routine OpenCard();
    platform::Routine CallCardOpen(CardItem* card);
    void KillTweens();
    void SetButton(const platform::Ref<KitButton>& button, bool shown);

    std::vector<CardUnitData*> _listCardClaim;
    std::vector<CardItem*> _listCardSet;
    std::function<void()> _closeAction;
    bool _isCallHideDone = false;
    bool _isClickClaimDone = false;
    bool _isClose = false;
    bool _isFreeCardStart = false;
    bool _revealRunning = false;
    int _revealed = 0;
    int _openings = 0;
    platform::RoutineHandle _reveal;
    CardPackType _type = CardPackType::Bronze;
    CardPackType _queuedType = CardPackType::Bronze;
    bool isShowAllDone = false;
    platform::Tween _tweenOpen;
    platform::Tween _tweenHide;
    platform::Tween _tweenStart;
    platform::Tween _tweenGrid;
    platform::Tween _tweenNoDup;
    int numberStarDoneEffect = 0;
    int totalStarNeedToDoneEffect = 0;
    KitClickHook hookOpen_;
    KitClickHook hookSkip_;
    KitClickHook hookClose_;
};
