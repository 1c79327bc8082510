#pragma once
// The popup in which the player opens the chest of a completed chest-drop tier. Each of five taps
// on the chest draws one card (StartDropChestRuntime::DrawOneCard), knocks the chest sideways,
// flies the card up and fills a progress cell; a draw that lifts the chest's star level changes its
// look shortly after. The fifth tap breaks the chest open and lays the five cards out; the next tap
// flies the duplicates' stars to the star-chest panel and closes the popup. Every draw is granted
// and saved as it is made, so closing early loses nothing. With no session open the first tap
// closes.
//
// One cached instance serves every opening: each showing starts afresh.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/cards/chest_drop/ui/ChestDropPopupParts.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Physics2D.h"
#include "platform/tween/Tween.h"
#include "ui_kit/frames/FrameBase.h"

namespace platform {
class Button;
class GameObject;
class Image;
class LocalizedText;
class RectTransform;
class SkeletonGraphic;
}  // namespace platform
class CardChestDropConfig;
class CardConfigSO;
class CardItem;
class CardUnitData;
class PanelStarChest;
class StarDropChestData;
class TapCircleBlink;

class ChestDropRewardPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "ChestDropRewardPopup";
    static constexpr int DrawCellCount = 5;
    static constexpr int StarLevelCount = 5;
    // Registers the template (idempotent).
    static void RegisterTemplate();
    static constexpr const char* TitleTerm = "CHEST_DROP_TITLE";
    static constexpr const char* ClaimTerm = "CHEST_DROP_TAP_TO_CLAIM";

    ChestDropRewardPopup();
    ~ChestDropRewardPopup();

    // The configuration it reads; the game's own when left unset.
    CardConfigSO* cardConfig = nullptr;
    const CardChestDropConfig* chestDropConfig = nullptr;

    platform::Ref<platform::Button> tapArea;
    platform::Ref<platform::SkeletonGraphic> chestSkeleton;
    std::string animStart = "start";
    std::string animIdle = "idle";
    std::string animBreakTap = "break_tap";
    std::string animBreakDone = "break_done";
    std::vector<platform::Ref<platform::GameObject>> listStarRarity;
    platform::Ref<platform::Image> frameBgDecorImage;
    platform::Ref<platform::Image> frameBgImage;
    platform::Ref<platform::Image> frameSpriteImage;
    platform::Ref<platform::Image> chestIconImage;
    std::vector<platform::Ref<platform::Image>> listTapProgressCells;
    std::string spriteTapProgressActive = "chest_drop_cell_active";
    std::string spriteTapProgressDisable = "chest_drop_cell_disable";
    float delaySkinChangeOnUpgrade = 0.2f;
    float startAnimTapUnlockDelay = 0.5f;
    float idleHintDelaySeconds = 3.f;
    platform::Ref<ChestDropFxTapEffect> fxTapTemplate;
    platform::Ref<platform::Transform> fxTapSpawnPoint;
    platform::Ref<platform::GameObject> fxBreakDone;
    platform::Ref<platform::GameObject> fxOpenChest;
    std::vector<ChestDropFxColorByTier> fxChangeColor;
    platform::Ref<ChestDropFxTapEffect> fxUpgradeSkinTemplate;
    platform::Ref<platform::Transform> fxUpgradeSkinSpawnPoint;
    float fxUpgradeSkinDuration = 1.f;
    platform::Ref<ChestDropCardFlyEffect> cardFlyEffect;
    platform::Ref<platform::GameObject> groupCardsResult;
    std::vector<platform::Ref<platform::GameObject>> listGroupCardsResult;
    float listGroupCardsResultPopScale = 1.2f;
    float listGroupCardsResultScaleUpDuration = 0.15f;
    float listGroupCardsResultScaleDownDuration = 0.15f;
    std::vector<platform::Ref<platform::GameObject>> listHideOnShowCardsResult;
    std::vector<platform::Ref<platform::GameObject>> listHideOnBreakDone;
    std::vector<platform::Ref<CardItem>> listCardResult;
    float delayShowCardsResult = 0.3f;
    platform::Ref<PanelStarChest> panelStarChest;
    platform::Ref<platform::GameObject> txtTitle;
    platform::Ref<platform::GameObject> txtClaim;
    float txtClaimScaleOutDuration = 0.2f;
    platform::Ref<platform::Rigidbody2D> chestBody;
    platform::Vector2 tapForce{80.f, 0.f};
    float tapForceRandomRange = 20.f;
    platform::ForceMode2D tapForceMode = platform::ForceMode2D::Impulse;
    platform::Ref<TapCircleBlink> tapCircleBlink;

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    void Init(std::function<void()> actionClose);
    void OnTapArea();
    void OnClose();

    // What a showing has drawn so far, in draw order.
    const std::vector<CardUnitData*>& DrawnCards() const { return _drawnCards; }
    bool IsTapOpen() const;
    bool IsShowingResults() const;
    bool IsClosing() const { return _isClosing; }
    // The star level the chest shows now (0 without a chest).
    int ShownStarLevel() const { return _shownLevel; }
    // The star level the chest of this showing has reached (its start plus the climbs so far, at
    // most 5); 0 for a showing without a session.
    int OpenedStarLevel() const;
    int StarsLanded() const { return _numberStarDoneEffect; }
    int StarsExpected() const { return _totalStarNeedDoneEffect; }
    // The last push's horizontal force (its sign alternates by tap).
    float LastPushX() const { return _lastPushX; }
    // The colour of the last tap's particles and of the persistent particles.
    platform::Color LastTapColor() const { return _lastTapColor; }
    platform::Color PersistentColor() const { return _persistentColor; }
    int ActiveTapParticles() const { return static_cast<int>(_fxTapActive.size()); }

  private:
    static std::unique_ptr<platform::LocalizedText> Localize(platform::GameObject* object, const char* term);
    CardConfigSO* Cards() const;
    const CardChestDropConfig* Chest() const;
    int CurrentLevel() const;
    const StarDropChestData* ChestAt(int level) const;
    platform::Color TapColorAt(int level) const;
    void ApplyStarLook(int level);
    void ApplyFrameAndStars(int level);
    void ApplySkin(int level);
    void ApplyParticleColor(int level);
    void ApplyDrawCells(int level);
    void SetTapOpen(bool open);
    void KeepTapAreaOnTop();
    void PlayAnim(const std::string& name, bool loop, const std::string& queued);
    void StopRoutine(platform::RoutineHandle& routine);
    void StopIdleHint();
    void StartIdleHint();
    void SpawnTapParticles(platform::Color color);
    void SpawnUpgradeParticles();
    void ReturnAllParticles();
    void ShowResults();
    void CloseWithStars();
    void StarLanded();
    void TryFinishStars();
    void HideCardsAndClose();

    platform::Routine CoStartAnimUnlock();
    platform::Routine CoIdleHint();
    platform::Routine CoSkinChange(int level);
    platform::Routine CoBreak();
    platform::Routine CoReturnUpgrade(platform::Ref<ChestDropFxTapEffect> fx);

    std::function<void()> _closeAction;
    std::vector<CardUnitData*> _drawnCards;
    bool _isClosing = false;
    bool _tapForceFlip = false;
    bool _isBreakAnimDone = false;
    bool _isCallHideDone = false;
    bool _showingResults = false;
    int _numberStarDoneEffect = 0;
    int _totalStarNeedDoneEffect = 0;
    int _cardsHidden = 0;
    int _shownLevel = 0;
    int _startLevel = 0;
    float _lastPushX = 0.f;
    platform::Color _lastTapColor{1, 1, 1, 1};
    platform::Color _persistentColor{1, 1, 1, 1};
    platform::RoutineHandle _coStartAnimUnlock;
    platform::RoutineHandle _coIdleHint;
    platform::RoutineHandle _coSkinChange;
    platform::RoutineHandle _coBreak;
    platform::TrackEntryPtr _breakEntry;
    std::vector<platform::Ref<ChestDropFxTapEffect>> _fxTapPool;
    std::vector<platform::Ref<ChestDropFxTapEffect>> _fxTapActive;
    std::vector<platform::Ref<ChestDropFxTapEffect>> _fxUpgradeSkinPool;
    std::vector<platform::Ref<ChestDropFxTapEffect>> _fxUpgradeSkinActive;
    std::vector<platform::RoutineHandle> _fxUpgradeSkinReturnRoutines;
    std::vector<platform::Tween> _rowTweens;
    platform::Tween _claimTween;
    std::unique_ptr<platform::LocalizedText> _titleText;
    std::unique_ptr<platform::LocalizedText> _claimText;
};
