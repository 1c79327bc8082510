#pragma once
// Developer page of the weekly stamp card: switches the system, starts developer cycles, edits the
// stamps, feeds packs, expires and resets, shows the card's live state, opens the real stamp card
// popup and presents claimed rewards in the real reward popup, and forces the Summer Pass and
// Token Collection popups open. Every control is optional: an operation skips a missing one.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/Selectable.h"

namespace platform {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace platform

class StampCardManager;
struct StampCardRewardGrant;

class StampCardDevPanel : public platform::Behaviour {
  public:
    // Adds the panel to the page root, builds its controls (each named as its field with the
    // first letter upper-cased: "EnableButton", "StatusText", ...) and binds them.
    static void BuildPage(platform::GameObject& root);

    platform::Text* statusText = nullptr;
    platform::Text* feedbackText = nullptr;
    platform::InputField* stampInput = nullptr;
    platform::Button* enableButton = nullptr;
    platform::Button* disableButton = nullptr;
    platform::Button* startTier1Button = nullptr;
    platform::Button* startTier2Button = nullptr;
    platform::Button* startTier3Button = nullptr;
    platform::Button* setStampsButton = nullptr;
    platform::Button* removeStampButton = nullptr;
    platform::Button* addStampButton = nullptr;
    platform::Button* completeButton = nullptr;
    platform::Button* expireButton = nullptr;
    platform::Button* resetButton = nullptr;
    platform::Button* amethystPackButton = nullptr;
    platform::Button* rubyPackButton = nullptr;
    platform::Button* bronzePackButton = nullptr;
    platform::Button* queuePopupButton = nullptr;
    platform::Button* openPopupButton = nullptr;
    platform::Button* claimCurrentButton = nullptr;
    platform::Button* claimExpiredButton = nullptr;
    platform::Button* forceOpenSummerPassButton = nullptr;
    platform::Button* forceOpenTokenCollectionButton = nullptr;

    // Sets the input to integer content and hooks every present button. Once per panel.
    void Bind();
    // Subscribes to the manager (when it changed) and refreshes.
    void OnEnable() override;
    // Stops a running popup routine, then lets go of the manager's events.
    void OnDisable() override;
    void OnDestroy() override;

    void OnClickSetStamps();
    void OnClickOpenPopup();
    void OnClickClaimCurrent();
    void OnClickClaimExpired();
    void OnClickForceSummerPass();
    void OnClickForceTokenCollection();
    // Status block, stamp input and control states from the manager's live state.
    void Refresh();

    // "2d 03:04:05" from a day up, else "03:04:05".
    static std::string FormatRemaining(platform::TimeSpan remaining);

    bool IsPopupFlowRunning() const;
    StampCardManager* SubscribedManager() const { return _subscribedManager.Get(); }

  private:
    StampCardManager* GetManager();
    void Subscribe();
    void Unsubscribe();
    void Run(const std::string& action, const std::function<bool(StampCardManager&)>& operation);
    void Feedback(bool success, const std::string& message);
    void Claim(bool expired);
    void UnbindAll();
    void Hook(platform::Button* button, std::function<void()> onClick);
    platform::Routine OpenPopupFlow();
    platform::Routine RewardFlow(StampCardRewardGrant grant);

    bool bound_ = false;
    platform::Ref<StampCardManager> _subscribedManager;
    platform::RoutineHandle _popupFlow;
    // The buttons this panel hooked, held weakly: a control may go before the panel does.
    std::vector<platform::Ref<platform::Button>> hooked_;
};
