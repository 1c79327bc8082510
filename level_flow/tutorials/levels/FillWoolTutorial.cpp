#include "level_flow/tutorials/levels/FillWoolTutorial.h"

#include <algorithm>

#include "gameplay/level/GameManager.h"
#include "gameplay/model/RuviPart.h"
#include "gameplay/tutorials/TutorialState.h"
#include "gameplay/tutorials/TutorialTargetMarker.h"
#include "level_flow/tutorials/levels/LevelTutorialSupport.h"

namespace Support = LevelTutorialSupport;

std::vector<RuviPart*> FillWoolTutorial::FindTargets() const {
    std::vector<TutorialTargetMarker*> markers;
    for (TutorialTargetMarker* marker : platform::FindObjectsOfType<TutorialTargetMarker>())
        if (marker->category == MarkerCategory::FillWool) markers.push_back(marker);
    std::stable_sort(markers.begin(), markers.end(),
                     [](const TutorialTargetMarker* a, const TutorialTargetMarker* b) { return a->order < b->order; });
    std::vector<RuviPart*> targets;
    for (TutorialTargetMarker* marker : markers) {
        if (static_cast<int32_t>(targets.size()) >= markedCount) break;
        if (auto* part = marker->GetComponent<RuviPart>()) targets.push_back(part);
    }
    return targets;
}

platform::Routine FillWoolTutorial::RunTutorial() {
    Support::BlockInput(false);
    if (auto* manager = GameManager::Instance()) manager->EnableAutoRotate(false);

    std::vector<platform::Ref<RuviPart>> targets;
    for (RuviPart* part : FindTargets()) targets.emplace_back(part);

    TutorialState::SetIsActive(true);
    TutorialState::SetInteractionMode(TutorialState::InteractionMode::Tap);
    Support::ShowTerm(TextTerm);

    for (const platform::Ref<RuviPart>& target : targets) {
        RuviPart* part = target.Get();
        // A piece gone before its turn (its level ended) has nothing left to teach.
        if (!part) continue;
        TutorialState::SetExpectedPart(part);
        currentpart = part;
        platform::Ref<platform::GameObject> pointer = Support::SpawnPointerWorld(*this, part->transform().position());
        clicked = false;
        platform::Bus::Subscribe<RuviClickedMessage>(this);
        // Also when a restart (a retry of the level) stops this run while it waits: the old
        // pointer must not stay on the overlay, nor the old subscription on the bus.
        platform::Ref<FillWoolTutorial> self = this;
        Support::OnScopeExit step{[self, &pointer] {
            if (FillWoolTutorial* tutorial = self.Get()) platform::Bus::Unsubscribe<RuviClickedMessage>(tutorial);
            Support::DestroyPointer(pointer);
        }};
        // A piece that disappears while pointed at would otherwise keep the tutorial (and the
        // gate that refuses every other piece) waiting for ever.
        platform::WaitUntil tapped{[this] { return clicked || !currentpart; }};
        co_await tapped;
    }

    Support::ClearPointers();
    Support::SendEvent(EndEvent);
    Support::HideText();
    co_await platform::WaitForSeconds{EndDelay};
    Finish();
}

void FillWoolTutorial::React(const RuviClickedMessage& message) {
    if (message.ruviPart && message.ruviPart == currentpart.Get()) clicked = true;
}

void FillWoolTutorial::Finish() {
    platform::Bus::Unsubscribe<RuviClickedMessage>(this);
    TutorialState::SetIsActive(false);
    TutorialState::SetExpectedPart(nullptr);
    currentpart.Reset();
    // The model turns again once the lesson is over: the level's other pieces lie all round it,
    // and with the model held still the first level could not be finished.
    if (auto* manager = GameManager::Instance()) manager->EnableAutoRotate(true);
    TutorialBase::Finish();
}
