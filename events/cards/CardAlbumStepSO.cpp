#include "events/cards/CardAlbumStepSO.h"
#include "events/cards/ui/HomeCardTutorial.h"

platform::Routine CardAlbumStepSO::ExecuteEndSeasonFlow() {
    co_return;
}

platform::Routine CardAlbumStepSO::OnExecute() {
    co_return;
}

void CardAlbumStepSO::Init(HomeCardTutorial* homeCardTutorial) {
    _homeCardTutorial = homeCardTutorial;
}

HomeCardTutorial* CardAlbumStepSO::GetHomeCardTutorial() const {
    return _homeCardTutorial.Get();
}
