#pragma once
// The token collection's main popup (stages and rewards). Only the class is here: the popup and
// its template come with the token collection, so pushing it answers none until then.
#include "ui_kit/frames/FrameBase.h"

class TokenCollectionPopup : public FrameBase {};
