#pragma once
// The in-game settings popup (sound, music and vibration switches, retry and home). Least form:
// the class the play screen's settings button pushes; its content and template come with the
// settings screens, so pushing it makes nothing yet.
#include "home/frames/FrameBase.h"

class SettingInGamePopup : public FrameBase {};
