#pragma once
// The piggy bank's own purchase-success popup. Only the class is here: the popup and its template
// come with the piggy bank offer, so pushing it answers none until then.
#include "home/frames/FrameBase.h"

class PiggyBankPurchaseSuccessPopup : public FrameBase {};
