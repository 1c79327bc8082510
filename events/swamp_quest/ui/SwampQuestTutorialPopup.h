#pragma once
// The Swamp Quest tutorial popup. Stand-in until it is built.
#include "events/swamp_quest/ui/SwampQuestFrame.h"

class SwampQuestTutorialPopup : public SwampQuestFrame {};
