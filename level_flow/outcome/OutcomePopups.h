#pragma once
// The level outcome popups under their old shared header: the continue popup lives in
// ContinuePopup.h and the win popup in WinPopup.h; this header only forwards to the first.
#include "level_flow/outcome/ContinuePopup.h"
