#pragma once
// The Halloween pinata's break reward popup. Only the class is here: the popup and its template
// come with the Halloween feature, so pushing it answers none until then (and none is ever active).
#include "ui_kit/frames/FrameBase.h"

class HalloweenBreakRewardPopup : public FrameBase {};
