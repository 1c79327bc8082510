#pragma once
// The play screen of a level: the level title, the piece and key counters, the settings and
// remove-ads buttons, the booster bar's hint pulses, the zoom slider, the difficulty and
// waiting-area warnings, the placement of the level model, the box row and the waiting area on
// screen, and the end-of-level flows (the win popup, the continue popup). The level manager drives
// it; its scene references are set by the scene (or by BuildDefault).
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/boosters/BoosterItem.h"
#include "framework/events/LevelModeType.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "player_data/record/GameDataRecords.h"

class Slot;
class KitButton;
class ScaleSliderSync;
class ScaleOut;
struct RemoveAdsArgs;
struct ReloadBanner;
namespace Scripts::Veyla::RuviCount::UI {
class BarInfoController;
class RuviCountVFXController;
}  // namespace Scripts::Veyla::RuviCount::UI
namespace platform {
class Animator;
class Camera;
class Canvas;
class CanvasGroup;
class Image;
class LocalizedText;
class ParticleSystem;
class RectTransform;
class SkeletonGraphic;
class Text;
}  // namespace platform

class GameUIController : public platform::Behaviour {
  public:
    using BarInfoController = Scripts::Veyla::RuviCount::UI::BarInfoController;
    using RuviCountVFXController = Scripts::Veyla::RuviCount::UI::RuviCountVFXController;

    // Buttons the HUD pulses: the scale before the first request and how many requests hold it.
    struct BoosterPulse {
        platform::Vector3 BaseScale{1, 1, 1};
        int Owners = 0;
    };
    // What the HUD asks of the popup flow's banner fitting and the layout test, which are not in
    // the game yet. Each unset step is skipped.
    struct Seams {
        // The booster bar and its tutorial copy re-fit above the banner.
        std::function<void()> fitBoosterBarsAboveBanner;
        // The bottom level anchor re-fits above the banner / moves down (the banner space is free).
        std::function<void()> fitLevelBotAnchorAboveBanner;
        std::function<void()> moveLevelBotAnchorDown;
        // The remove-preview layout test's offsets (box row, waiting area) while it is on.
        std::function<bool(float& boxOffset, float& waitingOffset)> removePreviewOffsets;
    };

    static constexpr float BoosterPulseScale = 1.05f;
    static constexpr float BoosterPulseHalfPeriod = 0.5f;
    static constexpr const char* NightmareWarningAnim = "animation";
    static constexpr float NightmareWarningAnimTimeoutPadding = 1.0f;

    static GameUIController* Instance() { return instance_.Get(); }

    GameUIController();
    ~GameUIController() override;

    // ---- scene references and editor numbers ----
    int previewBoosterCount = 4;
    platform::Ref<platform::Transform> boxContainerTransform, waitingAreaTransform;
    platform::Ref<platform::RectTransform> topAnchor, botAnchor;
    platform::Ref<platform::Camera> orthoCam, mainCam;
    float boxOffsetPercent = 0.1f;
    float waitingOffsetPercent = 0.6f;
    platform::Ref<platform::RectTransform> tempBoxRectTransform, tempBoxAnchor;
    platform::Ref<platform::RectTransform> levelTopAnchor, levelBotAnchor;
    platform::Ref<platform::Transform> levelContainer;
    platform::Ref<platform::CanvasGroup> canvasGroupBase, canvasGroupInfoBar, canvasGroupTemp;
    platform::Ref<platform::Canvas> orthoCamCanvas;
    platform::Ref<KitButton> btnSetting, btnRemoveAds;
    platform::Ref<ScaleSliderSync> scaleSlider;
    platform::Ref<platform::GameObject> ruviRemainContainer;
    platform::Ref<platform::Transform> levelInfoCanvasContainer, tempCanvasContainer, baseCanvasContainer;
    platform::Ref<BarInfoController> txtRuviRemain, txtKeyCollected;
    platform::Ref<platform::GameObject> keyCollectContainer;
    platform::Ref<platform::RectTransform> keyIconRT;
    platform::Ref<platform::ParticleSystem> fxGetKeyInGame;
    // The three titles by LevelModeType; each shows its localized term with the level number.
    platform::Ref<platform::Text> txtLevel, txtLevelHard, txtLevelVeryHard;
    std::array<std::string, 3> levelTitleTerms{"LEVEL_TITLE", "LEVEL_TITLE_HARD", "LEVEL_TITLE_VERY_HARD"};
    platform::Ref<platform::GameObject> objNightmareTitle;
    platform::Ref<platform::Image> imgRuviIcon;
    std::string sprRuviIconNightmare;
    // The booster buttons, one per BoosterType, and the row layouts their bar is spread by.
    std::vector<platform::Ref<BoosterItem>> boosterItems;
    std::vector<BoosterButtonBar::RowLayout> boosterRowLayouts = BoosterButtonBar::CreateDefaultRowLayouts();
    platform::Ref<ScaleOut> scaleOutObject;
    platform::Ref<RuviCountVFXController> ruviCountVFX;
    platform::Ref<platform::Image> imgBlack;
    platform::Ref<platform::Transform> transWarningHard, transWarningVeryHard, transWarningNightmare;
    platform::Ref<platform::SkeletonGraphic> skeletonWarningNightmare;
    platform::Ref<platform::ParticleSystem> fxWarningNightmare;
    float nightmareWarningStartY = -198.f;
    platform::Ref<platform::Animator> warningLose;
    // Key-icon pop: scale factor, rise time, hold and fall time in seconds.
    float up = 1.18f, durUp = 0.12f, hold = 0.04f, durDn = 0.1f;
    Seams seams;

    // ---- filling the HUD ----
    void InitUI(int32_t orderLevel, int32_t pieces, bool canCollectKey);
    void ResetData();
    void UpdatePartCounter(int32_t remaining, int32_t total);
    void UpdateKeyCounter(int32_t value, bool forInit);
    void ApplyRuviIcon(bool isNightmare);
    void PositionLevelContainer(platform::GameObject* level);
    void SetGamePlayObjectPosition();
    void FollowAnchor(platform::Transform* target, float offsetPercent);
    void MatchOverlayAnchor(platform::RectTransform* source, platform::RectTransform* destination,
                            platform::Canvas* canvas);
    void SetAllUIVisible(bool visible, bool includeInfoBar);
    void SetAllUIInteractable(bool value);
    void SetInfoBarVisible(bool visible);
    void ResetUILevelInfo();
    void SetupUIForFirstTut();
    bool HasMoveLevelInfoContainer() const { return hasMoveLevelInfoContainer; }
    // The intro's count-up, run to its end.
    platform::Routine DoRuviCount(int32_t total);
    platform::Routine FadeInAllUI(float duration);
    platform::Routine FadeOutAllUI(float duration);
    void EnableSliderInteract(bool value);
    bool SliderInteractable() const;

    // ---- warnings ----
    void PlayWarningVFX(LevelModeType mode);
    void PlayWarningVibration(LevelModeType mode);
    platform::Routine PlayNightmareWarningVFX();
    // Shows (true) or hides the warning that one waiting slot is left.
    void PlayWarningLose(bool on);
    bool IsWarningLose() const { return isWarningLose; }

    // ---- booster buttons and pulses ----
    // The booster button of a type, or nullptr.
    BoosterItem* FindBoosterItem(BoosterType type) const;
    void AcquireBoosterPulse(platform::Transform* target);
    void ReleaseBoosterPulse(platform::Transform* target);
    void PulseRandomUnlockedBooster();
    void SetBoosterHintPulse(BoosterType type, bool on);
    void ResetAllBoosters();
    // The pulse entry of a target; nullptr when it does not pulse.
    const BoosterPulse* FindBoosterPulse(const platform::Transform* target) const;
    size_t BoosterPulseCount() const { return _boosterPulses.size(); }
    platform::Transform* ChosenTweenBooster() const { return chosenTweenBooster.Get(); }

    // ---- the remove-ads button ----
    // While the broom's temporary box shows: the button's anchored y goes to its remembered y
    // minus the margin over the duration (out-sine); back to where it stood (in-sine).
    void ShiftNoAdsForTempBox(float margin, float duration);
    void ResetNoAdsButtonPosition(float duration);
    void OnClickSetting();
    void OnClickRemoveAds() {}
    platform::Behaviour* CoinBar() const { return coinBar.Get(); }
    platform::Ref<platform::Behaviour> coinBar;

    // ---- end of a level ----
    // Set while an end-of-level flow runs (the settings and no-ads buttons ignore clicks).
    bool isLockClick = false;
    // Win: level-end analytics, lock, the mode's Thanksgiving progress, then once every box has
    // closed the interstitial and the win popup.
    void HandleWinDelayed();
    // The developer win: the same without waiting for the boxes or fading the HUD.
    void HandleWinForCheat();
    // Loss: lock, then the continue popup 0.25 s later (no slot), or 0.18 s after the slot's
    // arrival animation has ended.
    void HandleLoseDelayed(Slot* slot);
    void HandleLose();
    void ShowPopupRevive(float waitTime);
    platform::Routine ShowWinPopupFlow(LevelModeType mode);
    // Calls onFinish after the interstitial, or at once when none may show.
    void OpenWinLevelInterstitial(std::function<void()> onFinish);
    // Normal for a leaderboard level, else the catalogue's mode of the level played.
    static LevelModeType GetWinLevelModeType();
    void CheckThanksGivingFirstTryWin();
    void ReleaseLockClickUI() { isLockClick = false; }
    // The level's last win was its first try (no counted loss after the win's compensation).
    bool firstTryWin = false;
    // The play screen of the scene; until the scene holds one, the end-of-level side lives on the
    // given object (the level manager's).
    static GameUIController& Ensure(platform::GameObject& fallbackHost);

    // A complete HUD object tree under a new root (canvas, groups, titles, counters, buttons,
    // slider, warnings, the count-up intro), for a scene without its own and for tests. Its
    // canvas casts finger rays: its buttons take taps, and a tap anywhere else reaches the level.
    static GameUIController* BuildDefault();
    // Leaves a ray target only on the buttons under the root and what they hold: the labels,
    // counters, icons and backdrops only show, so a finger over them reaches the model.
    static void KeepTapsForButtons(platform::GameObject& root);

    // The localized holder of a title (nullptr for a mode without a title text).
    platform::LocalizedText* TitleLocalization(LevelModeType mode) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void HandleRemoveAds(RemoveAdsArgs args);
    void HandleReloadBanner(ReloadBanner args);
    void OnSettingClicked();
    void OnRemoveAdsClicked();
    platform::Transform* TitleOf(LevelModeType mode) const;
    platform::Routine HideWarningLoseLater();
    // The live booster buttons, in list order.
    std::vector<BoosterItem*> BoosterItemPointers() const;

    std::map<platform::Transform*, std::pair<platform::Ref<platform::Transform>, BoosterPulse>> _boosterPulses;
    std::vector<platform::Transform*> _boosterPulseCleanup;
    std::map<BoosterType, platform::Ref<platform::Transform>> _hintPulseTargets;
    platform::Ref<platform::Canvas> uiCanvas;
    platform::RoutineHandle warningLoseCoroutine;
    platform::Ref<platform::Transform> chosenTweenBooster;
    // The random pick of the hint pulse has its own generator: the hint is only a look, and a draw
    // from the game's seeded one would move every later deal of box colours.
    platform::RandomGenerator hintPulseRandom_{0x5EEDB005u};
    platform::Ref<platform::RectTransform> btnRemoveAdsRectTransform;
    platform::Vector2 btnRemoveAdsOriginalPos{0, 0};
    bool hasMoveLevelInfoContainer = false;
    platform::Vector3 _keyIconOriginalScale{1, 1, 1};
    bool keyIconScaleKnown_ = false;
    std::string _sprRuviIconDefault;
    bool ruviIconDefaultKnown_ = false;
    std::array<std::unique_ptr<platform::LocalizedText>, 3> titleLocalized_;
    bool sliderInteractable_ = true;
    bool isWarningLose = false;
    bool listening_ = false;

    // The win flow's one-shot wait for every box to close.
    platform::Event<>::Callback pendingWinHandler_;
    // The lose flow's one-shot wait for the last piece's arrival.
    platform::Event<>::Callback pendingLoseHandler_;
    static inline platform::Ref<GameUIController> instance_;
};
