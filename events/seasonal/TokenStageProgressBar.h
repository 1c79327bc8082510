#pragma once
// The stage bar on the active token bar of the home screen. It draws one state of the token
// collection (stage and tokens inside it) and, after a level, fills from the state the player
// last saw (claimed) to the state reached: before each fill step it raises
// OnUpdateAutoProgressAction; when caught up it stops, raises OnEndAutoProgressAction and only
// then releases the gate hold it was given, so the home auto-popup gate never sees its hold
// count drop to zero between the key flight and the collections that the end action starts.
//
// The token collection's stages and their art come with the token collection: until then the
// reached state is the claimed one, so an automatic fill ends at once (end action, then the
// hold's release).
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

    // The state the automatic fill heads for. Unset: the token collection's reached state, which
    // until the token collection exists is its claimed state.
    std::function<TokenUIData()> reachedStateSource;

    // An automatic fill runs.
    bool IsRunning() const override { return running_; }
    // Draws the token collection's claimed state.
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
    void FinishAutoProgress();

    TokenUIData shown_;
    bool running_ = false;
    int vfxPlayed_ = 0;
    std::vector<HomeAutoPopupGate::GateHandle> holds_;
    platform::RoutineHandle routine_;
};
