#include "events/cards/CardAlbumStepSO.h"

platform::Routine CardAlbumStepSO::ExecuteEndSeasonFlow() {
    co_return;
}

platform::Routine CardAlbumStepSO::OnExecute() {
    co_return;
}
