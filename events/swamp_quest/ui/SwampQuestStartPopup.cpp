#include "events/swamp_quest/ui/SwampQuestStartPopup.h"

#include <string>
#include <utility>

#include "events/swamp_quest/SwampQuestEvent.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/SwampQuestTracking.h"
#include "events/swamp_quest/ui/SwampQuestPopupLauncher.h"
#include "events/swamp_quest/ui/SwampQuestTemplateParts.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

void SwampQuestStartPopup::Awake() {
    SwampQuestFrame::Awake();
    _startHook.Bind(btnStart.Get(), this, &SwampQuestStartPopup::OnStartClicked);
}

void SwampQuestStartPopup::OnShow(std::function<void()> onCompleted, bool instant) {
    SwampQuestFrame::OnShow(std::move(onCompleted), instant);
    if (KitButton* close = btnClose.Get()) close->gameObject().SetActive(!_force);
    if (SwampQuestTimer* countdown = timer.Get()) countdown->Resync();
    SwampQuestTracking::TrackStartPopupShown(Event(), _byClick);
}

void SwampQuestStartPopup::OnStartClicked() {
    SwampQuestEvent* swampEvent = Event();
    if (!swampEvent || !swampEvent->StartRun()) {
        // The window closed or a run began meanwhile: nothing starts, nothing else opens.
        Hide();
        return;
    }
    // Reported before the hide, whose own report is then ignored: one close, proceeded.
    SwampQuestTracking::TrackStartPopupClosed(true);
    // Matchmaking opens only once this popup has hidden, so a routine waiting for it to hide and
    // then for every Swamp Quest popup to close sees the matchmaking popup in time.
    platform::Ref<SwampQuestStartPopup> self(this);
    const bool byClick = _byClick;
    Hide([self, byClick] {
        if (SwampQuestStartPopup* popup = self.Get())
            if (SwampQuestPopupLauncher* launcher = popup->Launcher()) launcher->OpenMatchmaking(byClick);
    });
}

void SwampQuestStartPopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    SwampQuestTracking::TrackStartPopupClosed(false);
    SwampQuestFrame::Hide(std::move(onCompleted), instant, holdCallback);
}

// ---- template ----

namespace {

using platform::GameObject;
using platform::Vector2;
using L = UiLayout;
using P = UiPalette;

constexpr platform::Color kSwamp{0.22f, 0.47f, 0.33f, 1.f};

using SwampQuestTemplateParts::Label;

void BuildPopup(GameObject& root) {
    auto* popup = root.AddComponent<SwampQuestStartPopup>();
    L::Apply(root, L::Fill("", {0, 0}, L::Colored(P::Dim)));
    GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {960, 1200});
    L::Apply(*panel, L::Paint("", L::Colored(kSwamp)));
    Label(*panel, "Title", {0, 500}, {800, 110}, "SWAMP QUEST", 80);
    Label(*panel, "TxtInfo", {0, 100}, {820, 420},
          "Win levels before each deadline to keep hopping. Reach the last leaf and share the prize!", 52);

    // Counts to the end of the start window.
    popup->timer = SwampQuestTemplateParts::Countdown(*panel, {0, 400}, {400, 60},
                                                      SwampQuestTimer::Target::StartWindowEnd, 40);

    KitButton* start = UiTemplate::KitButtonChild(*panel, "BtnStart", {0, -420}, {480, 160}, "START");
    L::Apply(start->gameObject(), L::Paint("", L::Colored(P::Play)));
    popup->btnStart = start;
    SwampQuestTemplateParts::CloseButton(*popup, *panel, {400, 520});
    root.SetActive(false);
}

}  // namespace

void SwampQuestStartPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, [](GameObject& root) { BuildPopup(root); });
}
