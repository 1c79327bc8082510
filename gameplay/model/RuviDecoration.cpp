#include "gameplay/model/RuviDecoration.h"

void RuviDecoration::Drop() {
    ++dropCount_;
    isDropping = true;
    // Without the throw the decoration would stay floating where its piece was: hide it.
    gameObject().SetActive(false);
}
