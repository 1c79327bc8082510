#pragma once
// The developer-tools root component of a scene. Others only look for it and check whether it is
// active in the scene hierarchy; the panels under it come with the developer tools.
#include "platform/engine/Component.h"

class DEVTOOL : public platform::Behaviour {};
