/*
 * Puts the event's button into the home screen through the entry registry. Registering stores a
 * build callback under a fixed id, and unregistering uses the same id to take it out again. When
 * the home screen runs the callback, BuildButton makes the column button with its labels, dot,
 * token picture and pop animator, and then a second object under the frame that carries the icon
 * component. That component receives the built parts as references, so it has to be filled in
 * last. The button is only what is seen and tapped, while the component on the other object drives
 * it.
 */
#include "events/nightmare/ui/NightmareHomeEntries.h"

#include <cstdint>
#include <string>
#include <utility>

#include "events/nightmare/ui/DizivUdedaruveHomeIcon.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

constexpr const char* EntryId = "diziv_udedaruve";
// In the right column after the seasonal buttons (Umbrella at 20), before the win streak's (100).
constexpr int32_t BuildOrder = 50;
constexpr const char* ButtonName = "DizivUdedaruveHomeIcon";
constexpr const char* DotName = "DizivUdedaruveNotiDot";
// The icon's own object stays active beside the column, so its timer keeps running and its home
// hooks stay registered while the column's button (its content) is hidden.
constexpr const char* IconName = "DizivUdedaruveHomeIconLogic";
constexpr float kCollectSeconds = 0.3f;

// The label starts empty and ignores raycasts, so a tap on the text reaches the button behind it.
platform::Text* Label(platform::GameObject& parent, const char* name, platform::Vector2 at, platform::Vector2 size,
                      float fontSize) {
    platform::Text* label = UiTemplate::TextChild(parent, name, at, size, "");
    label->SetRaycastTarget(false);
    UiLayout::Apply(label->gameObject(), UiLayout::Paint("", UiLayout::Label(fontSize)));
    return label;
}

constexpr const char* TokenTemplateName = "NightmareTokenFlyItem";

// The picture takes no raycasts, so tokens in flight do not block touches on what they pass over.
void BuildToken(platform::GameObject& root) {
    if (platform::RectTransform* rect = UiTemplate::RectOf(root)) rect->SetSizeDelta({80, 80});
    auto* picture = root.AddComponent<platform::Image>();
    picture->SetRaycastTarget(false);
    UiLayout::Apply(root, UiLayout::Paint("", UiLayout::Colored(UiPalette::PlayVeryHard)));
}

void BuildButton(HomeEntryBuild& build) {
    // Without a right column nothing is built, not even the logic object.
    if (!build.rightColumn) return;
    platform::Button* face = build.button(*build.rightColumn, "RightButtons", ButtonName, "Nightmare");
    platform::GameObject& object = face->gameObject();
    // The column's builder may already have put a KitButton on the object, and a second one is not
    // wanted.
    KitButton* kit = object.GetComponent<KitButton>();
    if (!kit) kit = object.AddComponent<KitButton>();
    platform::GameObject* dot = build.dot(*face, std::string("RightButtons/") + ButtonName, DotName);

    platform::GameObject* active = UiTemplate::Child(object, "Active", {0, 0}, {130, 130});
    platform::Text* rank = Label(*active, "TxtRank", {0, 44}, {130, 40}, 30);
    platform::GameObject* finished = UiTemplate::Child(object, "Finished", {0, 0}, {130, 130});
    // The icon starts in the running look. The timer below is a child of the button, not of either
    // look, so switching the looks does not hide it.
    finished->SetActive(false);
    platform::Text* timer = Label(object, "TxtTimer", {0, -44}, {130, 40}, 26);
    // Without a dot there is no count label, and the icon gets null for both.
    platform::Text* count = dot ? Label(*dot, "TxtClaimableCount", {0, 0}, {40, 40}, 24) : nullptr;

    // One picture of the token fly, copied per flying picture (so a template of its own: only
    // what a template built can be copied); never shown itself.
    UiTemplate::RegisterOnce(TokenTemplateName, BuildToken);
    platform::GameObject* token = platform::Templates::Build(TokenTemplateName, &object.transform());
    if (token) {
        token->SetName("TokenFlyItem");
        token->SetActive(false);
    }

    // A pop on every token that lands.
    using Desc = platform::AnimatorControllerDescription;
    auto* animator = object.AddComponent<platform::Animator>();
    Desc desc;
    desc.parameters = {Desc::Parameter("collect")};
    // The trigger leads into Collect from any state, and after 0.3 seconds the exit transition
    // returns to Idle without a further trigger.
    desc.layers = {Desc::Layer({Desc::State::WithLength("Idle", 0.f), Desc::State::WithLength("Collect", kCollectSeconds)},
                               {Desc::Transition("Any", "Collect", {Desc::Condition("collect")}),
                                Desc::Transition::AtExit("Collect", "Idle")})};
    animator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::Create(desc));
    // Unscaled time lets the pop play even while the game's time scale is 0.
    animator->SetUpdateMode(platform::AnimatorUpdateMode::UnscaledTime);

    // The host hangs under the frame and not under the button, since deactivating the button would
    // also deactivate its children.
    platform::GameObject* host = UiTemplate::Child(build.frame.gameObject(), IconName);
    auto* icon = host->AddComponent<DizivUdedaruveHomeIcon>();
    icon->content = &object;
    icon->button = kit;
    icon->txtTimer = timer;
    icon->objActive = active;
    icon->objFinished = finished;
    icon->objNotiDot = dot;
    icon->txtClaimableCount = count;
    icon->txtRank = rank;
    icon->tokenTemplate = token;
    // The fly target is the button, because the logic object has no visible place of its own. The
    // fly source stays unset, so the tokens start at the Play button.
    icon->tokenFlyTarget = &object;
    icon->iconAnimator = animator;
}

}  // namespace

void RegisterNightmareHomeEntries() {
    HomeEntry entry;
    entry.buildRight = {BuildOrder, &BuildButton};
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterNightmareHomeEntries() { HomeEntries::Unregister(EntryId); }
