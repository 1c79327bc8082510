#pragma once
// The women's-day offer's popup. Only the class is here: the popup and its template come with the
// offer, so pushing it answers none until then.
#include "home/frames/FrameBase.h"

class WomenDayPopup : public FrameBase {};
