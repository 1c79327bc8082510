#include "HostAnniversarySession.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <vector>

#include "HostHome.h"
#include "HostSupport.h"
#include "events/seasonal/anniversary/AnniversaryEndStepSO.h"
#include "events/seasonal/anniversary/ui/AnniversaryEndPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryEndQuitPopup.h"
#include "events/seasonal/anniversary/ui/AnniversaryStartPopup.h"
#include "home/flow/HomeFlowSteps.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/rewards/Reward.h"

namespace tanglory {
namespace {

constexpr const char* kEndStep = "AnniversaryEndStepSO";
constexpr const char* kCloseButton = "BtnClose";

bool NameHas(const std::string& name, std::string_view part) {
    auto lower = [](unsigned char c) { return static_cast<char>(std::tolower(c)); };
    std::string a(name), b(part);
    std::transform(a.begin(), a.end(), a.begin(), lower);
    std::transform(b.begin(), b.end(), b.begin(), lower);
    return a.find(b) != std::string::npos;
}

// The popup's buttons that show, in the template's order.
std::vector<platform::Button*> ShownButtons(FrameBase& popup) {
    std::vector<platform::Button*> shown;
    for (platform::Button* button : popup.gameObject().GetComponentsInChildren<platform::Button>())
        if (button->gameObject().activeInHierarchy()) shown.push_back(button);
    return shown;
}

// The popup's own button other than its cross: the first whose name has one of the words, else
// the first one at all.
platform::Button* MainButton(FrameBase& popup, std::initializer_list<std::string_view> words) {
    std::vector<platform::Button*> buttons = ShownButtons(popup);
    std::erase_if(buttons, [](platform::Button* b) { return b->gameObject().name() == kCloseButton; });
    for (std::string_view word : words)
        for (platform::Button* button : buttons)
            if (NameHas(button->gameObject().name(), word)) return button;
    return buttons.empty() ? nullptr : buttons.front();
}

// The quit popup's quit: its cross (closing it quits), else a button named for it.
platform::Button* QuitButton(FrameBase& popup) {
    std::vector<platform::Button*> buttons = ShownButtons(popup);
    for (platform::Button* button : buttons)
        if (button->gameObject().name() == kCloseButton) return button;
    for (platform::Button* button : buttons)
        if (NameHas(button->gameObject().name(), "quit")) return button;
    return nullptr;
}

}  // namespace

std::string AnniversaryFlowStepSuffix(std::string_view step) {
    if (step != kEndStep) return "";
    // The line is logged once the step's check said yes: its reason is the end case.
    const HomeFlowStepSO* asset = HomeFlowSteps::Get(kEndStep);
    if (!asset) return "";
    const auto endCase = static_cast<AnniversaryEndPopup::EndCase>(asset->GetReason());
    return ", end case " + AnniversaryEndPopup::GetTrackingName(endCase);
}

bool AnniversarySessionAnswer::Answers(const FrameBase& popup) {
    return platform::detail::IsA<AnniversaryStartPopup>(popup) ||
           platform::detail::IsA<AnniversaryEndPopup>(popup) ||
           platform::detail::IsA<AnniversaryEndQuitPopup>(popup);
}

void AnniversarySessionAnswer::Answer(FrameBase& popup) {
    // The popups latch their buttons, so a tap while one hides does nothing more.
    platform::Button* tap = nullptr;
    if (platform::detail::IsA<AnniversaryStartPopup>(popup))
        tap = MainButton(popup, {"play", "start"});
    else if (platform::detail::IsA<AnniversaryEndPopup>(popup))
        tap = MainButton(popup, {"continue", "play", "claim", "ok"});
    else
        tap = QuitButton(popup);
    if (!tap) {
        // A popup this answer cannot read is closed as any other, so the flow goes on.
        for (platform::Button* button : ShownButtons(popup))
            if (button->gameObject().name() == kCloseButton) tap = button;
        if (!tap) {
            popup.Hide();
            return;
        }
    }
    TapButton(tap);
}

void AnniversarySessionLines::Poll() {
    const AnniversaryEndStepSO::Settlement& settlement = AnniversaryEndStepSO::LastSettlement();
    if (settlement.count == seen_) return;
    seen_ = settlement.count;
    if (settlement.paid.empty()) {
        Print("anniversary: session ended, nothing owed");
        return;
    }
    std::string text;
    for (const Reward& reward : settlement.paid) text += (text.empty() ? "" : ", ") + RewardText(reward);
    Print("anniversary: end rewards " + text);
}

}  // namespace tanglory
