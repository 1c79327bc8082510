// The end popup and its template, on the portrait reference (1080 x 1920): a dimmed backdrop, a
// panel with the title, the win and the lose visual in one place, the countdown to the next start
// and the close button.
#include "events/swamp_quest/ui/SwampQuestEndPopup.h"

#include <string>
#include <utility>

#include "events/swamp_quest/SwampQuestConfig.h"
#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/ui/SwampQuestTemplateParts.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

void SwampQuestEndPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    SwampQuestFrame::OnShow(std::move(onCompleted), instant);
    if (platform::GameObject* win = winVisual.Get()) win->SetActive(IsWin);
    if (platform::GameObject* lose = loseVisual.Get()) lose->SetActive(!IsWin);
    if (SwampQuestTimer* countdown = timer.Get()) countdown->Resync();
    if (SwampQuestEvent* swampEvent = Event()) swampEvent->MarkEndShown();
}

namespace {

using platform::GameObject;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

constexpr const char* TemplateName = "SwampQuestEndPopup";
constexpr platform::Color kSwamp{0.22f, 0.45f, 0.30f, 1.f};
constexpr platform::Color kWin{0.95f, 0.80f, 0.25f, 1.f};
constexpr platform::Color kLose{0.35f, 0.40f, 0.45f, 1.f};

using SwampQuestTemplateParts::Label;

// One of the two result pictures with its line; both start hidden, the showing decides.
GameObject* Visual(GameObject& panel, const char* name, platform::Color color, const std::string& line) {
    GameObject* visual = UiTemplate::Child(panel, name, {0, 120}, {700, 600});
    L::Apply(*visual, L::Paint("", L::Colored(color)));
    Label(*visual, std::string("Txt") + name, {0, -220}, {660, 120}, line, 52);
    visual->SetActive(false);
    return visual;
}

void BuildPopup(GameObject& root) {
    auto* popup = root.AddComponent<SwampQuestEndPopup>();
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));
    GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {940, 1300});
    L::Apply(*panel, L::Paint("", L::Colored(kSwamp)));
    Label(*panel, "Title", {0, 560}, {800, 110}, "SWAMP QUEST", 80);

    popup->winVisual = Visual(*panel, "WinVisual", kWin, "You crossed the swamp!");
    popup->loseVisual = Visual(*panel, "LoseVisual", kLose, "You sank this time.");

    // The countdown to the next run's start, by the quest's own times.
    popup->timer =
        SwampQuestTemplateParts::Countdown(*panel, {0, -320}, {500, 70}, SwampQuestTimer::Target::NextStart, 44);

    SwampQuestTemplateParts::CloseButton(*popup, *panel, {380, 560});
    root.SetActive(false);
}

}  // namespace

void SwampQuestEndPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) { BuildPopup(root); });
}
