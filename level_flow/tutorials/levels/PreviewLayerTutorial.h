#pragma once
// Teaches peeking under a piece by holding it: the hand's hold animation makes the marked piece
// look held and released in turn, and the tutorial ends on the player's first fresh press and
// release anywhere (ruvi input is not restricted). Runs every time its level starts.
//
// A level without any TutorialTargetMarker has nothing to point at: the tutorial logs a warning and
// finishes at once, so neither the overlay nor CurrentTutorial stays behind.
#include "gameplay/model/RuviMessages.h"
#include "level_flow/tutorials/PointerAnimationCallback.h"
#include "level_flow/tutorials/TutorialBase.h"
#include "platform/bus/Bus.h"

class RuviPart;

class PreviewLayerTutorial : public TutorialBase,
                             public platform::IListener<RuviHoldedMessage>,
                             public platform::IListener<RuviStartHoldMessage> {
  public:
    static constexpr const char* TextTerm = "TUT_PREVIEW";
    static constexpr const char* EndEvent = "tutorial_gameplay_2";
    static constexpr const char* PointerState = "Tut_Hold";

    platform::Ref<RuviPart> currentpart;
    // The pointer's animation callback, and the pointer itself.
    platform::Ref<PointerAnimationCallback> cb;
    platform::Ref<platform::GameObject> pointer;

    platform::Routine RunTutorial() override;
    // Gives the piece its normal look back (unless the player took over the hold), then the base Finish.
    void Finish() override;
    void React(const RuviHoldedMessage& message) override;
    void React(const RuviStartHoldMessage& message) override;

    // The piece of the marker with the lowest order, whatever its category; none without markers.
    static RuviPart* FindTarget();

  private:
    void Subscribe();
    void Unsubscribe();
    // cb.OnHoldEnd, then cb disabled. Runs before the pointer goes: a destroyed pointer's callback
    // reads as none at once, and the piece would keep its held look.
    void ReleaseTargetLook();
};
