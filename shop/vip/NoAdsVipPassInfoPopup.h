#pragma once
// The no-ads pass's information popup shown after a pass pack was bought. Only the class is here:
// the popup and its template come with the pass screens, so pushing it answers none until then.
#include "home/frames/FrameBase.h"

class NoAdsVipPassInfoPopup : public FrameBase {};
