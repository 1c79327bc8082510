#pragma once
// The stage bar on the active token bar of the home screen. It draws one state of the token
// collection (stage and tokens inside it) and, after a level, fills from the state the player
// last saw (claimed) to the state reached: before each fill step it raises
// OnUpdateAutoProgressAction; when caught up it stops, raises OnEndAutoProgressAction and only
// then releases the gate hold it was given, so the home auto-popup gate never sees its hold
// count drop to zero between the key flight and the collections that the end action starts.
//
// Each fill step moves the saved animated total towards the saved total (one stage at a time) and
// pays every stage it completes there and then, through the common reward path with placement
// "token_collection". The bar's drawing, its reward flights and the chest presentation are left
// out: a chest's rewards are granted at once, without a presentation.
#include <functional>
#include <vector>

#include "events/TokenUIData.h"
#include "home/flow/HomeAutoPopupGate.h"
#include "home/screen/HomeTokenCollection.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/RectTransform.h"

class TokenStageProgressBar : public HomeTokenStageBar {
  public:
    // The target of the flying keys (keyIcon) and the fill step events come with the screen's view
    // of the bar (HomeTokenStageBar).
    // The key-hit effect (optional); ShowVFX replays it.
    platform::Ref<platform::GameObject> keyVfx;

    // The state the automatic fill heads for, stepped one stage per frame without touching the
    // saved record. Unset: the token collection's saved state, caught up through its bookkeeping.
    std::function<TokenUIData()> reachedStateSource;

    // An automatic fill runs.
    bool IsRunning() const override { return running_; }
    // Draws the token collection's reached state.
    void Refresh() override;
    // Draws the given state.
    void SetSnapshot(const TokenUIData& data) override { shown_ = data; }
    const TokenUIData& Shown() const { return shown_; }
    // Plays the key-hit effect once.
    void ShowVFX() override;
    int VfxPlayed() const { return vfxPlayed_; }

    // Nothing new while a fill runs (a hold given then is kept and released with the running
    // fill's). Otherwise fills stage by stage, one step per frame, towards the reached state;
    // when caught up (at once when already there): stops, raises OnEndAutoProgressAction, then
    // releases gateHold.
    void BeginAutoProgress(HomeAutoPopupGate::GateHandle gateHold) override;

    void OnDisable() override;

  private:
    TokenUIData Reached() const;
    // One fill step from shown_ towards target: the next stage's full bar, or the target itself.
    static TokenUIData StepTowards(const TokenUIData& shown, const TokenUIData& target);
    platform::Routine AutoProgress();
    // One catch-up step on the saved record: the animated total moves to the end of the shown
    // stage (or to the saved total inside it); a stage completed on the way is paid out.
    void CatchUpStep();
    // The keys from the shown view to the saved one: inside one stage their difference, else the
    // rest of the shown stage.
    static int32_t KeysToReach(const TokenUIData& shown, const TokenUIData& saved);
    void FinishAutoProgress();

    TokenUIData shown_;
    bool running_ = false;
    int vfxPlayed_ = 0;
    std::vector<HomeAutoPopupGate::GateHandle> holds_;
    platform::RoutineHandle routine_;
};
