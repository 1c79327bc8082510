#pragma once
// The home level path: the current level and the next ones as nodes fading with their distance,
// ending in the Play button. While the player takes part in the nightmare leaderboard event some
// nodes become nightmare slots: the path reveals them once with an animation, starts the event
// by itself when its start comes, drops the slots when it ends and runs its end flow on a later
// home visit. The event is read through LevelHomeNightmare.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/events/LevelModeType.h"
#include "home/widgets/LevelHomeNightmare.h"
#include "platform/bus/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

class ButtonPlayHome;
class FitPositionWithAds;
class HomeFrame;
class HomeFrameMascot;
class MascotController;
class ItemLevelHome;
struct ReloadBanner;

namespace platform {
class RectTransform;
class Transform;
}  // namespace platform

class LevelHome : public platform::Behaviour {
  public:
    platform::Ref<FitPositionWithAds> levelPathHolder;  // optional
    platform::Ref<platform::RectTransform> itemHolder;  // made under the path when the scene sets none
    std::string itemTemplateKey = "ItemLevelHome";
    platform::Ref<ButtonPlayHome> buttonPlayHome;
    platform::Ref<platform::Transform> tranTop;
    platform::Ref<platform::Transform> tranBot;
    platform::Ref<HomeFrameMascot> homeFrameMascot;  // optional

    int32_t _numItemShow = 7;
    float homeIdleStableDelay = 0.3f;
    float revealPushDuration = 0.45f;
    float revealAppearDuration = 0.3f;
    float revealStartPopupDelay = 0.5f;

    static constexpr float AutoStartMargin = 1.f;
    static constexpr float ClearSlotsMargin = 1.f;
    static constexpr float EndCheckInterval = 2.f;
    static constexpr float EndRetryAfterFailure = 10.f;

    // Builds or rebuilds the path; called by the home screen on each show.
    void Init();
    // Starts the slot reveal; true when a reveal runs or was started.
    bool StartNightmareRevealNow();
    bool IsNightmareRevealRunning() const { return static_cast<bool>(_revealRoutine); }
    // The event's end flow from a tap.
    void RunNightmareEndFromClick();
    // Given to the Play button: finishes a pending or running reveal before a nightmare start.
    void CompleteNightmareRevealImmediately();
    // Given to the Play button: the event ended while its slots showed.
    void RefreshNightmareSlotsAfterEnd();
    // Refreshes the path when the shown slots differ from the event's; answers whether it did.
    bool TrySyncNightmareSlots();
    void CancelRevealInProgress();

    // The path as one line for the host: "12, 13, 14 hard, 15, 16, 17 very hard, 18"
    // (a nightmare slot reads "nightmare").
    std::string DescribePath() const;

    ButtonPlayHome* GetButtonPlayHome() const;
    float RevealStartPopupDelay() const { return revealStartPopupDelay; }
    const std::vector<platform::Ref<ItemLevelHome>>& Items() const { return _listItemLevelHome; }
    bool IsRevealPending() const { return _revealPending; }
    bool IsInitItem() const { return _isInitItem; }
    bool IsAutoStartScheduled() const { return static_cast<bool>(_autoStartRoutine); }
    bool IsSlotClearScheduled() const { return static_cast<bool>(_clearSlotsRoutine); }
    bool IsEndAtHomeScheduled() const { return static_cast<bool>(_endAtHomeRoutine); }
    int32_t NightmareActiveVisit() const { return _nightmareActiveVisit; }

    // Idle home: the gate resolved its first automatic popup, the home flow neither runs nor is
    // pending, no popup is open and no advertisement shows.
    static bool IsHomeIdle();

    // The catalogue id shown for the player's level offset levels ahead, and its mode.
    static int32_t LevelIdAhead(int32_t playerLevel, int32_t offset);
    static LevelModeType ModeOfLevelAhead(int32_t playerLevel, int32_t offset);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    using Slots = std::optional<std::vector<DizivUdedaruveHomeSlot>>;

    void BuildItems(const Slots& slots);
    ItemLevelHome* NewItem();
    int32_t PlayerLevel() const;
    HomeFrame* Home() const;

    platform::Routine RevealRoutine();
    platform::Routine RevealAnimation();
    void BeginRevealBlock();
    void EndRevealBlock();
    void ResetRevealState();
    void RestoreAfterCancel();
    bool MatchesService();

    void StartSchedules();
    void StartAutoStartSchedule();
    void StartSlotClearSchedule();
    void StopSlotClearSchedule();
    void StartEndAtHomeSchedule();
    platform::Routine AutoStartRoutine(double seconds);
    platform::Routine ClearSlotsRoutine(double seconds);
    platform::Routine EndAtHomeRoutine();
    platform::Routine EndFromClickRoutine();
    bool EndMayRunAutomatically();
    static int32_t CurrentHomeVisit();
    platform::Routine WaitUntilHomeIdle();

    void OnServerStateRefreshed();
    void OnHomeIconStateChanged();
    void OnBannerReload(ReloadBanner);
    void StopListening();
    void RefitHolder();
    void SetUpMascot();

    platform::Ref<MascotController> _mascotController;
    std::vector<platform::Ref<ItemLevelHome>> _listItemLevelHome;
    struct ShownNode {
        int32_t level = 0;
        LevelModeType mode = LevelModeType::Normal;
        bool nightmare = false;
    };
    std::vector<ShownNode> _shown;  // what the last build showed, for DescribePath
    bool _isInitItem = false;

    bool _revealPending = false;
    platform::RoutineHandle _revealRoutine;
    bool _revealInProgress = false;
    platform::Sequence _revealSequence;
    std::vector<platform::Ref<ItemLevelHome>> _revealInserted;
    bool _revealCancelled = false;
    bool _restoreAfterCancel = false;
    bool _revealBlocking = false;
    bool _revealMarkedFlowPending = false;

    platform::RoutineHandle _autoStartRoutine;
    platform::RoutineHandle _clearSlotsRoutine;
    platform::RoutineHandle _endAtHomeRoutine;
    platform::RoutineHandle _endFromClickRoutine;
    int32_t _nightmareActiveVisit = -1;

    platform::Delegate<> _serverStateListener;
    platform::Delegate<> _homeIconListener;
    LevelHomeNightmare* _listenedSource = nullptr;
};
