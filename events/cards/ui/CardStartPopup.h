#pragma once
// The popup that opens an album season for the player: the season's look, its countdown and
// Continue. Continue marks the season's free start taken (the first time), records the player's
// season start, and gives the free start pack: one Silver pack through the card-pack door, opened
// at once on the pack screen with the free-first-pack banner. The pack is given once per season:
// the season's key is recorded with the pack, so a clock moved back and forth across a season end
// (which ends and restarts the album) never pays it twice; a Continue without a pack to give just
// hides the popup and runs the opener's action. One cached instance serves every showing.
#include <functional>
#include <string>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform
class CardConfigSO;
class KitButton;

class CardStartPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "CardStartPopup";
    // The placement the free start pack is granted and opened with.
    static constexpr const char* FreePackPlacement = "card_mission_home";
    // Registers the template (idempotent): the two season looks, the countdown, Continue.
    static void RegisterTemplate();

    // Whether the free start pack of the season keyed activeKey may be given, the last one having
    // gone with lastKey: only for a known season later than the last one paid. Keys are the
    // season windows' keys ("card_album:yyyyMMdd"), which order as their dates; a recorded key of
    // another form is logged and counts as none.
    static bool CanGrantFreeStartPack(const std::string& lastKey, const std::string& activeKey);

    CardConfigSO* cardConfig = nullptr;  // CardConfig::Config() when unset
    platform::Ref<platform::GameObject> groupSeasonOld;
    platform::Ref<platform::GameObject> groupSeasonNew;
    platform::Ref<KitButton> buttonContinue;
    platform::Ref<platform::Text> txtCountDown;
    // Set by the opener before the push; handed on to the pack screen (or run after the hide
    // when there is no pack to give). Runs once per Continue.
    std::function<void()> actionClose;

    void OnEnable() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Update() override;
    // Once per showing; later taps do nothing.
    void OnClickContinue();

    void Awake() override;
    void OnDestroy() override;

    // Continue was tapped during this showing.
    bool IsClosing() const { return _isClosing; }
    // The last Continue gave the free start pack (false: refused, no pack screen).
    bool LastContinueGranted() const { return _lastGranted; }

  private:
    CardConfigSO* Config() const;
    void RefreshCountDown();

    bool _isClosing = false;
    bool _lastGranted = false;
    KitClickHook hookContinue_;
};
