// Placeholder bodies until the anniversary's small screens land: no template is registered, so
// none of these popups opens.
#include "events/seasonal/anniversary/ui/AnniversaryTutorialFlow.h"

#include "events/seasonal/anniversary/ui/AnniversaryEndPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryEndQuitPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryStartPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryTimerEvent.h"

AnniversaryTutorialFlow* AnniversaryTutorialFlow::Build(platform::GameObject&) { return nullptr; }
void AnniversaryTutorialFlow::Init(std::function<void(bool)>, std::function<bool()>, std::function<bool()>,
                                   std::function<platform::Transform*(int32_t)>) {}
void AnniversaryTutorialFlow::ShowFirstTutorialIfNeeded() {}
void AnniversaryTutorialFlow::ConsumeHandTutorial() {}
void AnniversaryTutorialFlow::HideHandTutorial() {}
void AnniversaryTutorialFlow::OnClickInfo() {}

void AnniversaryTutorialPopup::RegisterTemplates() {}
void AnniversaryTutorialPopup::Init(std::function<void()>) {}
void AnniversaryTutorialPopup::Close() {}

AnniversaryTimerEvent* AnniversaryTimerEvent::Build(platform::GameObject&) { return nullptr; }
void AnniversaryTimerEvent::ForceRefreshImmediate() {}

void AnniversaryStartPopup::RegisterTemplates() {}
void AnniversaryStartPopup::Init() {}
void AnniversaryStartPopup::OnClose() {}
void AnniversaryStartPopup::OnStartPlay() {}

void AnniversaryEndPopup::RegisterTemplates() {}
std::string AnniversaryEndPopup::GetTrackingName(EndCase) { return "d"; }
void AnniversaryEndPopup::Init(EndCase endCase, std::function<void()>, std::function<void()>) { endCase_ = endCase; }
void AnniversaryEndPopup::OnContinue() {}
void AnniversaryEndPopup::OnClose() {}

void AnniversaryEndQuitPopup::RegisterTemplates() {}
void AnniversaryEndQuitPopup::Init(std::function<void()>, std::function<void()>) {}
void AnniversaryEndQuitPopup::OnStay() {}
void AnniversaryEndQuitPopup::OnQuit() {}
