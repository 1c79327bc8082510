#pragma once
// The win popup of a Nightmare level. Least form: the class the level's win path pushes; its
// content (tokens earned, rank) and its template come with the leaderboard event, so pushing it
// makes nothing yet.
#include "ui_kit/frames/FrameBase.h"

class NightmareWinPopup : public FrameBase {};
