/*
 * Shows the rotate hint until the next fresh press, then removes the pointer, sends the event and
 * finishes, which switches automatic rotation on.
 */
#include "level_flow/tutorials/levels/RotateCameraTutorial.h"

#include "gameplay/level/GameManager.h"
#include "gameplay/level/GameUIController.h"
#include "level_flow/tutorials/levels/LevelTutorialSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Transform.h"

namespace Support = LevelTutorialSupport;

platform::Routine RotateCameraTutorial::RunTutorial() {
    Support::ShowTerm(TextTerm);
    Support::BlockInput(false);
    platform::Ref<platform::GameObject> pointer;
    const GameUIController* hud = GameUIController::Instance();
    // Without a HUD or a level container there is no pointer, but the text still shows and the
    // wait below still ends the lesson.
    if (const platform::Transform* container = hud ? hud->levelContainer.Get() : nullptr)
        pointer = Support::SpawnPointerWorld(*this, container->position(), PointerState);

    platform::Routine wait = WaitForFreshTap();
    co_await std::move(wait);

    Support::DestroyPointer(pointer);
    Support::SendEvent(EndEvent);
    Finish();
}

void RotateCameraTutorial::Finish() {
    platform::Debug::Log("Done tut rotate");
    if (auto* manager = GameManager::Instance()) manager->EnableAutoRotate(true);
    TutorialBase::Finish();
}
