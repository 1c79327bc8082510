#pragma once
// Teaches tapping pieces into boxes: the hand points at the level's FillWool-marked pieces one
// after another (marker order), and the ruvi gate lets only the pointed piece be tapped. The
// model's automatic rotation goes off and stays off for the rest of the level, so the pointed
// pieces stay where the hand is. Runs every time its level starts.
#include <cstdint>
#include <vector>

#include "gameplay/model/RuviMessages.h"
#include "level_flow/tutorials/TutorialBase.h"
#include "platform/bus/Bus.h"

class RuviPart;

class FillWoolTutorial : public TutorialBase, public platform::IListener<RuviClickedMessage> {
  public:
    static constexpr const char* TextTerm = "TUT_FILL";
    static constexpr const char* EndEvent = "tutorial_gameplay_1";
    // Between the last guided tap and the end (the box fills meanwhile).
    static constexpr float EndDelay = 2.f;

    // How many marked pieces to teach.
    int32_t markedCount = 3;
    // The piece the player must tap now.
    platform::Ref<RuviPart> currentpart;
    bool clicked = false;

    platform::Routine RunTutorial() override;
    // Lifts the ruvi restriction and lets the model turn again, then the base Finish.
    void Finish() override;
    void React(const RuviClickedMessage& message) override;

    // The pieces taught: FillWool markers of the loaded scenes by order (ties keep scene order),
    // the first markedCount, each the piece its marker sits on.
    std::vector<RuviPart*> FindTargets() const;
};
