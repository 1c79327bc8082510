#pragma once
// The nightmare event's button on the home screen: time left, rank and a dot with the number of
// claimable milestones while the event runs, a finished look after the window closed until the
// end flow completes. A tap opens the board or, after the end, starts the end flow. The token fly
// after a won nightmare run lands on it.
//
// Hiding only hides the icon: it stays hooked to the home screen and to its notifications, so a
// later home start, network recovery or refresh shows it again. Callbacks that arrive after the
// icon was destroyed do nothing. Main thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "events/nightmare/DizivUdedaruvePhase.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbTypes.h"
#include "framework/bases/AbstractHomeIcon.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

class KitButton;
class NetworkStatusWatcher;
enum class NetworkStatus;
namespace platform {
class Animator;
class GameObject;
class Text;
}  // namespace platform

class DizivUdedaruveHomeIcon : public AbstractHomeIcon {
  public:
    // Seconds of unscaled time between two timer refreshes.
    static constexpr float TickInterval = 1.f;
    // The fly effect's delay before its last callback.
    static constexpr float TokenFlyLastDelay = 0.3f;
    // Longest wait, in unscaled seconds, for the token fly to finish.
    static constexpr float TokenFlyTimeout = 5.f;
    static constexpr const char* FinishedTerm = "TOKEN_TIMER_FINISHED";
    // The animator id of the trigger "collect".
    static const int32_t Collect;

    platform::Ref<KitButton> button;
    platform::Ref<platform::Text> txtTimer;
    platform::Ref<platform::GameObject> objActive;
    platform::Ref<platform::GameObject> objFinished;
    platform::Ref<platform::GameObject> objNotiDot;
    platform::Ref<platform::Text> txtClaimableCount;
    platform::Ref<platform::Text> txtRank;
    // The token picture that flies, copied once per flying picture.
    platform::Ref<platform::GameObject> tokenTemplate;
    // Where the tokens start (none: the home screen's Play button) and land (none: the icon).
    platform::Ref<platform::GameObject> tokenFlySource;
    platform::Ref<platform::GameObject> tokenFlyTarget;
    platform::Ref<platform::Animator> iconAnimator;
    int32_t maxFlyItems = 10;
    // The part that shows and hides; none: the icon's own object. An icon whose object stays
    // active keeps its per-frame timer while the button is hidden in the column.
    platform::Ref<platform::GameObject> content;

    void InitHomeIcon() override;
    void OnShowHomeIcon(HomeStartPhase phase) override;
    void OnDestroy() override;
    void Update() override;
    void Hide() override;
    void Show() override;

    void Refresh();
    platform::Routine PlayTokenFly();
    void PrefetchBoard();
    void OnBoardLoaded(bool loaded, std::optional<std::vector<DizivUdedaruveLeaderboardEntry>> entries);
    void SetRankText(int32_t rank);
    int32_t GetKnownRank() const;
    void RefreshClaimableCount();
    void UpdateTimer();
    void OnClick();
    void OnTokenHit();
    void OnNetworkStatusChanged(NetworkStatus status);

    DizivUdedaruveIconState State() const { return _state; }
    // Pictures started by the last token fly (0 when none flew).
    int32_t LastFlyCount() const { return _lastFlyCount; }

    // The scene's icon, found also when it is inactive; none without one.
    static DizivUdedaruveHomeIcon* Find();

  private:
    void Unhook();

    DizivUdedaruveIconState _state = DizivUdedaruveIconState::Hidden;
    float _nextTick = 0.f;
    bool _initialised = false;
    bool _buttonHooked = false;
    bool _tokensPushedHooked = false;
    bool _networkHooked = false;
    platform::Ref<KitButton> _hookedButton;
    platform::Ref<NetworkStatusWatcher> _hookedWatcher;
    int32_t _lastFlyCount = 0;
};
