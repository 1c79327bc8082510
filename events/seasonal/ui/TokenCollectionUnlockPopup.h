#pragma once
// The token collection's start and end popup: at a cycle's start it invites the player to play
// (Start, the first start: no close button, and Play opens the main popup while the home flow
// waits; Resume otherwise: Play starts the next level), at its end it tells whether every stage
// was reached. Buttons act once per opening.
#include <cstdint>

#include "events/EventBusMessages.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
namespace platform {
class GameObject;
}

class TokenCollectionUnlockPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "TokenCollectionUnlockPopup";
    static void RegisterTemplates();
    static constexpr const char* ExpiredLog = "TokenCollectionUnlockPopup React EventExpiredEvent: ";

    enum class PopupMode : int32_t { Start = 0, Resume = 1, EndedIncomplete = 2, EndedComplete = 3 };

    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnStartPlay;
    platform::Ref<KitButton> btnContinue;
    platform::Ref<platform::GameObject> textStart;
    platform::Ref<platform::GameObject> textEnd;
    platform::Ref<platform::GameObject> bgStart;
    platform::Ref<platform::GameObject> bgEnd;

    // The start popup: Start for a first start, else Resume.
    void Init(bool isFirstStart);
    // The end popup: EndedComplete when every stage was reached, else EndedIncomplete.
    void InitEnd(bool completed);
    void OnClose();
    void OnContinue();
    void OnStartPlay();
    void ResetData() { _isClicked = false; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    PopupMode Mode() const { return _mode; }
    bool IsFirstStart() const { return _isFirstStart; }
    bool IsClicked() const { return _isClicked; }
    // Shows the parts of a mode; a value outside the four is an argument error (ArgumentException).
    void SetMode(PopupMode mode);

  private:
    void OnBtnPlayClick();
    // Shows the parts of the mode; a value outside the four is an argument error.
    void Redraw();

    // The bus messages it hears while enabled; a member of its own, so the popup stays a plain frame.
    struct Listeners : platform::IListener<EventExpiredEvent>,
                       platform::IListener<TokenCollectionGraceDisplayFinishedEvent> {
        void React(const EventExpiredEvent& message) override;
        void React(const TokenCollectionGraceDisplayFinishedEvent& message) override;
    };

    bool _isClicked = false;
    bool _isFirstStart = false;
    PopupMode _mode = PopupMode::Resume;
    Listeners listeners_;
    KitClickHook hookClose_;
    KitClickHook hookStartPlay_;
    KitClickHook hookContinue_;
};
