#pragma once
// The anniversary board's home-flow step types (the session's start and end), registered at boot
// under the names the flow profile lists. The anniversary deal's steps have their own registration
// (RegisterAnniversaryHomeFlowSteps, in shop/deals/anniversary/).
void RegisterAnniversaryEventHomeFlowSteps();
