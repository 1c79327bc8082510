/*
 * Builds a page for testing local notifications: a status text, a selectable preview of what would
 * be scheduled now, and a grid of actions with an info button beside each. Refresh is the centre
 * of it: it plans the schedule again, rewrites the status and rebuilds the rows, and the handlers
 * that change notification state call it last. preview_, selectedIndex_ and the visible rows share
 * one numbering, so a change of preview_ has to be followed by RebuildRows. The forced popup runs
 * as a coroutine that can outlive the page and reaches it through a weak reference.
 */
#include "devtools/LocalNotificationDevPanel.h"

#include <exception>
#include <memory>

#include "notifications/DontMissOutPopup.h"
#include "notifications/DontMissOutPromptRules.h"
#include "notifications/LocalNotificationDebug.h"
#include "notifications/LocalNotificationHistory.h"
#include "notifications/LocalNotificationPlatform.h"
#include "notifications/LocalNotificationService.h"
#include "notifications/NotificationPermissionService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

using platform::Color;
using platform::GameObject;
using platform::Vector2;

namespace {

// Used both for the label inside the list and as the answer of RowTexts when nothing is planned.
constexpr const char* kEmptyPreview = "Schedule preview is empty";
// The heading until the first successful Refresh, and again whenever a Refresh fails before it can
// write the count.
constexpr const char* kPreviewUnavailable = "Schedule preview unavailable:";
constexpr float kRowHeight = 84.f;
constexpr float kEmptyRowHeight = 80.f;

const char* StateName(NativePermissionState state) {
    switch (state) {
        case NativePermissionState::Granted: return "Granted";
        case NativePermissionState::NotDetermined: return "NotDetermined";
        case NativePermissionState::Denied: return "Denied";
        case NativePermissionState::Blocked: return "Blocked";
    }
    // Reached for a value outside the enumerators, for example a number cast to the enum.
    return "Unknown";
}

const char* Bool(bool value) { return value ? "True" : "False"; }

// White rich text that lets touches through to what lies under it.
platform::Text* Label(platform::Text* text, float fontSize, platform::TextAlignment alignment) {
    text->SetColor(Color::white());
    text->SetRichText(true);
    text->SetRaycastTarget(false);
    text->SetFontSize(fontSize);
    text->SetAlignment(alignment);
    return text;
}

// The font size moves between min and max to fit the label's box, so a long caption shrinks
// instead of spilling over its button.
platform::Text* AutoSized(platform::Text* text, float min, float max) {
    text->SetEnableAutoSizing(true);
    text->SetFontSizeMin(min);
    text->SetFontSizeMax(max);
    return text;
}

// Stretches the rectangle over its parent, inset by the margins (left, bottom, right, top).
void Stretch(platform::RectTransform& rect, float left, float bottom, float right, float top) {
    rect.SetAnchors({0, 0}, {1, 1});
    // The offsets are measured from the parent's lower left and upper right corners. The upper
    // right one is therefore negated: a right margin of 12 becomes -12, while a left margin of 12
    // stays 12.
    rect.SetOffsetMin({left, bottom});
    rect.SetOffsetMax({-right, -top});
}

// Integer division drops the fraction: 5.9 seconds give 5.
int64_t WholeSeconds(platform::TimeSpan span) { return span.Ticks() / platform::TimeSpan::TicksPerSecond; }

}  // namespace

// The keys are the object names passed to AddButton in BuildUI. A button renamed in one place but
// not in the other would show an empty info text. The list is built on the first call and then
// shared.
const std::vector<std::pair<std::string, std::string>>& LocalNotificationDevPanel::ButtonInfos() {
    static const std::vector<std::pair<std::string, std::string>> infos{
        {"BtnRefresh", "Refresh: reload the status and the schedule preview from the current save."},
        {"BtnTest",
         "Arm selected notification: remembers the selected Schedule preview row. Nothing is sent while the game "
         "is open; send the game to background or close it and that notification arrives 5s later with its real "
         "title. Returning to the game clears it. Needs permission."},
        {"BtnCompress",
         "Compressed: 1 hour becomes 1 minute (8h gap = 8 min, 180 days = 3 days). Applies the next time the app "
         "goes to background. Dev builds only. Turn it OFF after testing."},
        {"BtnForcePopup",
         "Force Don't Miss Out: opens the real popup now (Home only). Notify Me asks for permission, or opens "
         "Settings if denied before. Counts as shown (10-win cooldown)."},
        {"BtnResetDmo",
         "Reset Don't Miss Out: clears shown / denied / pending state, so the popup shows again after winning the "
         "RC level N."},
        {"BtnResetHistory",
         "Reset history: forgets delivered notifications, so once-only ones (900+ levels, card %, piggy tasks...) "
         "can be sent again. Also re-rolls the random pick (Random/Morning) used by the preview and the real "
         "schedule."},
        {"BtnSettings",
         "Open notif Settings: opens this game's notification settings page to allow or block notifications."},
        {"BtnCancelAll",
         "Cancel all scheduled: removes every scheduled notification and the armed test. Sending the app to "
         "background schedules again."},
    };
    return infos;
}

// An exact, case-sensitive search; an unknown name gives an empty string.
std::string LocalNotificationDevPanel::ButtonInfo(const std::string& buttonName) {
    for (const auto& [name, info] : ButtonInfos())
        if (name == buttonName) return info;
    return {};
}

// Works from its inputs alone and asks no service, so a given set of values gives the same text at
// any time. Refresh gathers those values.
std::string LocalNotificationDevPanel::StatusText(const StatusInputs& in) {
    const bool granted = in.permission == NativePermissionState::Granted;
    // Anything below zero is a prompt never shown (the store's default is -1).
    const bool neverShown = in.lastShownWonLevel < 0;
    std::string text;
    text += std::string("Permission: ") + (granted ? "<color=#60E060>" : "<color=#FF5050>") +
            StateName(in.permission) + "</color>\n";
    text += "Level won: " + std::to_string(in.wonLevel) + "   RC show level: " + std::to_string(in.showLevel) + "\n";
    // With an interval of 10, a prompt last shown at 12 wins reads "shown at won 12, reshow at won
    // 22"; a stored -1 reads "never" and "-". The sum is made in 64 bits so that a very large
    // stored level cannot overflow.
    text += "Don't Miss Out: shown at won " + (neverShown ? std::string("never") : std::to_string(in.lastShownWonLevel)) +
            ", reshow at won " +
            (neverShown ? std::string("-")
                        : std::to_string(static_cast<int64_t>(in.lastShownWonLevel) +
                                         DontMissOutPromptRules::ReshowWinInterval)) +
            "\n";
    text += std::string("   denied=") + Bool(in.nativeDenied) + "  pendingFirst=" + Bool(in.pendingFirstShow) +
            "  showOnNextHome=" + Bool(in.showOnNextHome) + "\n";
    text += "Last delivered: " + (in.lastDelivered ? in.lastDelivered->ToString("MM-dd HH:mm") : std::string("none")) +
            "   once-keys used: " + std::to_string(in.onceKeysUsed) + "\n";
    text += "Armed test: " + (in.armedId ? *in.armedId + " (5s after background/close)" : std::string("none")) + "\n";
    // The two warnings are added only while they apply, so the text grows from five lines to at
    // most seven.
    if (in.compressed) text += "<color=#FF5050>COMPRESSED ON: 1h = 1 min</color>\n";
    if (!granted) text += "<color=#FF5050>No permission: nothing will be scheduled</color>\n";
    return text;
}

std::string LocalNotificationDevPanel::CompressLabel(bool compressed) {
    return compressed ? "Compressed: ON (1h = 1 min)" : "Compressed: OFF";
}

// The index counts from 0 and the shown number from 1, so index 0 reads "1. ". The marker uses
// colour and bold tags, which need the rich text that Label turns on.
std::string LocalNotificationDevPanel::RowText(const PlannedNotification& item, int32_t index, bool selected) {
    std::string text = selected ? std::string("<color=#FFFF60><b>") + SelectedMarker + "</b></color>  " : std::string();
    return text + std::to_string(index + 1) + ". " + LocalNotificationDebug::FormatItem(item);
}

void LocalNotificationDevPanel::BuildPage(GameObject& root) {
    // Calling this again for the same root adds no second panel.
    if (!root.GetComponent<LocalNotificationDevPanel>()) root.AddComponent<LocalNotificationDevPanel>();
}

void LocalNotificationDevPanel::Awake() {
    BuildUI();
}

void LocalNotificationDevPanel::OnEnable() {
    // Read again at each showing, since permission, wins and history can change while the page is
    // hidden.
    Refresh();
}

void LocalNotificationDevPanel::BuildUI() {
    // A second call would double the controls and their listeners.
    if (built_) return;
    built_ = true;
    GameObject& root = gameObject();
    // A background already on the root keeps its own colour.
    if (!root.GetComponent<platform::Image>()) root.AddComponent<platform::Image>()->SetColor({0, 0, 0, 0.85f});

    Label(UiTemplate::TextChild(root, "Title", {0, 805}, {500, 55}, "Local Notification"), 32,
          platform::TextAlignment::Center);
    status_ = Label(UiTemplate::TextChild(root, "Status", {0, 560}, {860, 380}, ""), 26,
                    platform::TextAlignment::TopLeft);
    planTitle_ = Label(UiTemplate::TextChild(root, "PlanTitle", {0, 345}, {860, 40}, kPreviewUnavailable), 28,
                       platform::TextAlignment::Left);

    GameObject* scroll = UiTemplate::Child(root, "PlanScroll", {0, 20}, {860, 600});
    scroll->AddComponent<platform::Image>()->SetColor({1, 1, 1, 0.08f});
    auto* scrollRect = scroll->AddComponent<platform::ScrollRect>();
    GameObject* viewport = UiTemplate::Child(*scroll, "Viewport");
    // The insets leave 600 - 16 = 584 of visible height, and the mask cuts off the rows that
    // scroll beyond it.
    Stretch(*UiTemplate::RectOf(*viewport), 12, 8, 12, 8);
    viewport->AddComponent<platform::RectMask2D>();
    GameObject* content = UiTemplate::Child(*viewport, "Content");
    platform::RectTransform* contentRect = UiTemplate::RectOf(*content);
    // Anchored and pivoted at the top, the content grows downwards as rows are added. A size delta
    // of 0 between the side anchors keeps it as wide as the viewport.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetAnchoredPosition({0, 0});
    contentRect->SetSizeDelta({0, 0});
    auto* column = content->AddComponent<platform::VerticalLayoutGroup>();
    column->SetSpacing(6);
    column->SetChildControlWidth(true);
    column->SetChildForceExpandWidth(true);
    // The column takes each height from the child's LayoutElement, and the fitter below gives the
    // content their sum. Six rows need 6 * 84 + 5 * 6 = 534 and fit into 584; seven need 624, and
    // the list scrolls.
    column->SetChildControlHeight(true);
    column->SetChildForceExpandHeight(false);
    content->AddComponent<platform::ContentSizeFitter>()->SetVerticalFit(
        platform::ContentSizeFitter::FitMode::PreferredSize);
    scrollRect->SetViewport(UiTemplate::RectOf(*viewport));
    scrollRect->SetContent(contentRect);
    scrollRect->SetHorizontal(false);
    scrollRect->SetVertical(true);
    scrollRect->SetMovementType(platform::ScrollRect::MovementType::Clamped);
    content_ = contentRect;

    // This label is a child of the same column as the rows. RebuildRows switches it off when there
    // are entries, and an inactive child takes no room in the layout.
    platform::Text* empty = Label(UiTemplate::TextChild(*content, "Empty", {0, 0}, {0, kEmptyRowHeight}, kEmptyPreview),
                                  24, platform::TextAlignment::Center);
    empty->gameObject().AddComponent<platform::LayoutElement>()->SetPreferredHeight(kEmptyRowHeight);
    empty_ = empty;

    // Two columns at x = -220 and 220, with rows 110 apart; buttons 90 high leave a gap of 20.
    // DangerColor marks the actions that throw away stored state or the schedule.
    AddButton("BtnRefresh", "Refresh", {-220, -360}, ButtonColor, [this] { OnClickRefresh(); });
    AddButton("BtnTest", "Arm selected notification", {220, -360}, ButtonColor, [this] { OnClickArm(); });
    // The caption is right from the start here, and Refresh rewrites it from the same function
    // after each change.
    AddButton("BtnCompress", CompressLabel(LocalNotificationDebug::Compressed()), {-220, -470}, ButtonColor,
              [this] { OnClickCompress(); });
    AddButton("BtnForcePopup", "Force Don't Miss Out", {220, -470}, ButtonColor, [this] { OnClickForcePopup(); });
    AddButton("BtnResetDmo", "Reset Don't Miss Out", {-220, -580}, DangerColor, [this] { OnClickResetDmo(); });
    AddButton("BtnResetHistory", "Reset history", {220, -580}, DangerColor, [this] { OnClickResetHistory(); });
    AddButton("BtnSettings", "Open notif Settings", {-220, -690}, ButtonColor, [this] { OnClickSettings(); });
    AddButton("BtnCancelAll", "Cancel all scheduled", {220, -690}, DangerColor, [this] { OnClickCancelAll(); });
    // preview_ is still empty at this point, so this shows the empty label until the first
    // Refresh.
    RebuildRows();
}

// Makes the action button and its info button as one block centred on position. For x = 0 the main
// button covers -210 to 130 and the info button 140 to 210, 420 in all, so the two columns
// together span -430 to 430.
void LocalNotificationDevPanel::AddButton(const std::string& name, const std::string& label, Vector2 position,
                                          Color color, std::function<void()> action) {
    GameObject& root = gameObject();
    constexpr Vector2 mainSize{340, 90};
    platform::Button* main = UiTemplate::ButtonChild(root, name, {position.x - 40, position.y}, mainSize);
    main->gameObject().GetComponent<platform::Image>()->SetColor(color);
    platform::Text* text = AutoSized(
        Label(UiTemplate::TextChild(main->gameObject(), "Label", {0, 0}, mainSize, label), 28,
              platform::TextAlignment::Center),
        18, 28);
    // action is empty after the move and must not be used below this line.
    main->onClick.AddListener(std::move(action));
    // This caption is the one that changes after the build, so its label is remembered for
    // Refresh.
    if (name == "BtnCompress") compressLabel_ = text;

    constexpr Vector2 infoSize{70, 90};
    platform::Button* info = UiTemplate::ButtonChild(root, name + "Info", {position.x + 175, position.y}, infoSize);
    info->gameObject().GetComponent<platform::Image>()->SetColor(InfoColor);
    AutoSized(Label(UiTemplate::TextChild(info->gameObject(), "Label", {0, 0}, infoSize, "i"), 36,
                    platform::TextAlignment::Center),
              18, 36);
    // name is captured by value: the parameter is a reference that is gone by the time of a tap.
    info->onClick.AddListener([this, name] { OnClickInfo(name); });
}

// Reads everything again and keeps the selection on the same notification where it can. Before
// BuildUI there is no status label and the call does nothing.
void LocalNotificationDevPanel::Refresh() {
    if (!status_) return;
    // The selected entry is copied before the list is cleared, because its index says nothing
    // about the new plan.
    std::optional<PlannedNotification> remembered;
    if (selectedIndex_ >= 0 && static_cast<size_t>(selectedIndex_) < preview_.size())
        remembered = preview_[static_cast<size_t>(selectedIndex_)];
    // Emptied before the attempt, so that a failure while planning leaves an empty list under the
    // "unavailable" heading and not rows from an earlier state.
    preview_.clear();
    planTitle_->SetText(kPreviewUnavailable);
    try {
        // One moment serves the merge, the plan and Apply, so no entry can fall between two
        // readings of the clock.
        const platform::DateTime now = platform::DateTime::Now();
        // Merged for now as the next entry would, but never saved: the preview changes nothing.
        LocalNotificationHistory history = LocalNotificationService::LoadHistory();
        history.EnsureLists();
        history.MergeDelivered(now);
        preview_ = LocalNotificationDebug::Apply(LocalNotificationService::BuildPlan(now, history), now);

        StatusInputs in;
        in.permission = NotificationPermissionPlatform::GetState();
        in.wonLevel = NotificationPermissionService::CurrentWonLevel();
        in.showLevel = NotificationPermissionService::ShowLevel();
        in.lastShownWonLevel = NotificationPermissionService::LastShownWonLevel();
        in.nativeDenied = NotificationPermissionService::NativeDenied();
        in.pendingFirstShow = NotificationPermissionService::PendingFirstShow();
        in.showOnNextHome = NotificationPermissionService::ShouldShowNow();
        // Taken from the merged copy, so notifications that came due up to now are counted
        // although the saved history does not have them yet.
        in.lastDelivered = history.LastSent();
        in.onceKeysUsed = static_cast<int32_t>(history.DeliveredOnceKeys().size());
        if (const auto armed = LocalNotificationDebug::LoadArmed()) in.armedId = armed->id;
        in.compressed = LocalNotificationDebug::Compressed();
        status_->SetText(StatusText(in));
        planTitle_->SetText("Schedule if app goes to background now (" + std::to_string(preview_.size()) +
                            "), tap to select:");
        if (compressLabel_) compressLabel_->SetText(CompressLabel(in.compressed));
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string(LocalNotificationService::LogPrefix) +
                                  " developer panel refresh failed: " + e.what());
        // The error replaces the whole status text, so old values are not mistaken for current
        // ones.
        status_->SetText(std::string("Refresh failed: ") + e.what());
    }
    // Done after a failure too, so that the selection and the rows agree with whatever preview_
    // now holds. The copied entry is searched for because the new plan may have moved it: what was
    // index 2 may now be index 1.
    selectedIndex_ = LocalNotificationDebug::SelectIndex(&preview_, remembered);
    RebuildRows();
}

void LocalNotificationDevPanel::SelectRow(int32_t index) {
    // Ignores an index outside the current preview, such as 5 when three entries are left.
    if (index < 0 || static_cast<size_t>(index) >= preview_.size()) return;
    selectedIndex_ = index;
    // The entries are unchanged, so recolouring and rewriting the visible rows is enough; no new
    // plan is made.
    StyleRows();
}

// Returns the row at index and first creates those missing up to it. With two rows, asking for
// index 4 adds rows 2, 3 and 4.
LocalNotificationDevPanel::Row& LocalNotificationDevPanel::RowAt(size_t index) {
    while (rows_.size() <= index) {
        const int32_t i = static_cast<int32_t>(rows_.size());
        platform::Button* button = UiTemplate::ButtonChild(content_->gameObject(), "Row" + std::to_string(i));
        button->gameObject().AddComponent<platform::LayoutElement>()->SetPreferredHeight(kRowHeight);
        // The captured number is the row's fixed place in rows_. It stays right because rows are
        // only appended, while the entry shown at that place may change with each Refresh.
        button->onClick.AddListener([this, i] { SelectRow(i); });
        platform::Text* label = Label(UiTemplate::TextChild(button->gameObject(), "Label"), 24,
                                      platform::TextAlignment::Left);
        Stretch(*label->rectTransform(), 14, 4, 14, 4);
        rows_.push_back({&button->gameObject(), button->gameObject().GetComponent<platform::Image>(), label});
    }
    return rows_[index];
}

void LocalNotificationDevPanel::RebuildRows() {
    if (!content_) return;
    // Rows are kept and reused: a tap on a row must never destroy the row being tapped.
    rowsInUse_ = preview_.size();
    if (empty_) empty_->gameObject().SetActive(preview_.empty());
    for (size_t i = 0; i < rowsInUse_; ++i) RowAt(i);
    // Going from 8 entries to 5 hides rows 5 to 7 but keeps them; a later plan with 8 shows them
    // again.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].object) rows_[i].object->SetActive(i < rowsInUse_);
    StyleRows();
}

void LocalNotificationDevPanel::StyleRows() {
    // preview_[i] is in range because RebuildRows set rowsInUse_ to the size of preview_. Hidden
    // rows are skipped and keep their old text, which is why RowTexts and Rows stop at rowsInUse_
    // as well.
    for (size_t i = 0; i < rowsInUse_ && i < rows_.size(); ++i) {
        const bool selected = static_cast<int32_t>(i) == selectedIndex_;
        if (rows_[i].image) rows_[i].image->SetColor(selected ? SelectedRowColor : RowColor);
        if (rows_[i].label) rows_[i].label->SetText(RowText(preview_[i], static_cast<int32_t>(i), selected));
    }
}

void LocalNotificationDevPanel::Notify(const std::string& text) {
    // Stored even when there is no tooltip manager to show it.
    lastMessage_ = text;
    if (KitTooltipManager::Instance()) KitTooltipManager::Show(text, MessageSeconds);
}

void LocalNotificationDevPanel::OnClickArm() {
    // Checked first, so that a tester without permission hears about that and not about an empty
    // preview.
    if (NotificationPermissionPlatform::GetState() != NativePermissionState::Granted) {
        Notify("No notification permission. Grant it first (Open notif Settings).");
        return;
    }
    if (selectedIndex_ < 0 || static_cast<size_t>(selectedIndex_) >= preview_.size()) {
        Notify("Schedule preview is empty.");
        return;
    }
    const PlannedNotification item = preview_[static_cast<size_t>(selectedIndex_)];
    LocalNotificationDebug::Arm(item);
    // Built before Refresh, so the numbers belong to the list that was tapped: index 1 of 7
    // entries reads "Armed 2/7".
    Notify("Armed " + std::to_string(selectedIndex_ + 1) + "/" + std::to_string(preview_.size()) + ": " + item.id +
           "\n" + item.title + "\n" + "Send the game to background or close it: arrives " +
           std::to_string(WholeSeconds(LocalNotificationDebug::TestDelay)) + "s later.");
    Refresh();
}

void LocalNotificationDevPanel::OnClickCompress() {
    LocalNotificationDebug::SetCompressed(!LocalNotificationDebug::Compressed());
    // Reads the switch back after writing it, so the message tells what is stored. Refresh then
    // applies the new setting to the preview and the caption.
    Notify(LocalNotificationDebug::Compressed() ? "Compressed ON: send app to background to schedule (1h = 1 min)."
                                                : "Compressed OFF: real schedule next time.");
    Refresh();
}

void LocalNotificationDevPanel::OnClickForcePopup() {
    // One forced prompt at a time. busy_ is set only after the scene check, so being sent to Home
    // first does not lock the button.
    if (busy_) return;
    if (platform::SceneManager::GetActiveScene().name != HomeSceneName) {
        Notify("Go to Home first.");
        return;
    }
    busy_ = true;
    // The popup manager outlives the page and the overlay's hiding; the page itself may not.
    platform::Behaviour* host = FrameManager::Instance();
    if (!host) host = this;
    // The routine gets a weak reference and so can notice when the page was destroyed while the
    // popup was open.
    host->StartCoroutine(ForcedPrompt(platform::Ref<LocalNotificationDevPanel>(this)));
}

// Hides the developer overlay and returns the action that shows it again, or an empty function
// when nothing was hidden. The setter is preferred; without one, the canvas above the page is
// switched off.
std::function<void()> LocalNotificationDevPanel::HideOverlay() {
    if (setOverlayVisible_) {
        // The setter is copied into the returned action, which must still work when the page no
        // longer exists.
        std::function<void(bool)> set = setOverlayVisible_;
        set(false);
        return [set] { set(true); };
    }
    platform::Canvas* canvas = GetComponentInParent<platform::Canvas>();
    // A canvas that is already off is left alone; otherwise the restoring step would switch on
    // something this call did not hide.
    if (!canvas || !canvas->enabled()) return nullptr;
    canvas->SetEnabled(false);
    return [surface = platform::Ref<platform::Canvas>(canvas)] {
        if (surface) surface->SetEnabled(true);
    };
}

platform::Routine LocalNotificationDevPanel::ForcedPrompt(platform::Ref<LocalNotificationDevPanel> panel) {
    // Shows the overlay again and clears busy once: at the end, or when the routine is stopped early.
    struct Restore {
        std::function<void()> showOverlay;
        platform::Ref<LocalNotificationDevPanel> panel;
        void Run() {
            // A moved-from std::function is not guaranteed to be empty, so it is cleared by hand.
            // That happens before show is called, so the destructor's second Run finds nothing
            // left to show.
            if (std::function<void()> show = std::move(showOverlay)) {
                showOverlay = nullptr;
                show();
            }
            if (panel) panel->busy_ = false;
        }
        // Covers the early co_return and a routine destroyed while suspended; otherwise the
        // overlay would stay hidden and busy_ set.
        ~Restore() { Run(); }
    };
    // The overlay is hidden before the popup opens, so it does not cover the popup.
    Restore restore{panel ? panel->HideOverlay() : nullptr, panel};

    // Without the popup framework no prompt could open: nothing is counted as shown.
    if (!FrameManager::Instance()) {
        platform::Debug::LogWarning("[LocalNotificationDevPanel] no popup manager: the prompt cannot open");
        co_return;
    }
    // Counted before the push, so a popup closed without Notify Me still counts as shown.
    NotificationPermissionService::MarkShown();
    DontMissOutPopup::RegisterTemplate();
    // Shared with the popup's action, which may be held longer than this routine's frame; a plain
    // local could be gone when the button is pressed.
    auto askedToNotify = std::make_shared<bool>(false);
    // Given after the push: the popup's showing forgets an action set before it.
    std::function<void(DontMissOutPopup*)> onPushed = [askedToNotify](DontMissOutPopup* popup) {
        if (popup) popup->Init([askedToNotify] { *askedToNotify = true; });
    };
    if (FrameManager* frames = FrameManager::Instance()) co_await frames->PushAndWait<DontMissOutPopup>(std::move(onPushed));
    // Runs after the popup has been waited for, with the overlay still hidden, so the permission
    // step is not covered either.
    if (*askedToNotify) co_await NotificationPermissionService::HandleNotifyMe();

    // Run by hand, so that the overlay is back and busy_ cleared before the status is read again.
    // The page may be gone by now, hence the test before Refresh.
    restore.Run();
    if (panel) panel->Refresh();
}

void LocalNotificationDevPanel::OnClickResetDmo() {
    NotificationPermissionService::ResetForDebug();
    Notify("Don't Miss Out reset: popup follows the rules again (win level N).");
    Refresh();
}

void LocalNotificationDevPanel::OnClickResetHistory() {
    LocalNotificationService::ResetHistory();
    Notify("History reset: once-only notifications can be sent again, random pick re-rolled.");
    // The once-only entries and the random pick can differ after the reset, so the preview is
    // planned again.
    Refresh();
}

void LocalNotificationDevPanel::OnClickSettings() {
    // A permission changed there appears at the next Refresh, by its button or by showing the page
    // again.
    NotificationPermissionPlatform::OpenSettings();
}

void LocalNotificationDevPanel::OnClickCancelAll() {
    // Outside the try block: the armed test is dropped even when the scheduler then throws, and
    // the failure message says so.
    LocalNotificationDebug::ClearArmed();
    // The scheduler may refuse; the tester must not read that as everything taken back.
    try {
        LocalNotificationPlatform::CancelAll();
        Notify("All scheduled notifications and the armed test cancelled.");
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string(LocalNotificationService::LogPrefix) +
                                  " developer panel cancel failed: " + e.what());
        Notify(std::string("Armed test cleared, but cancelling the schedule failed: ") + e.what());
    }
    // Runs after success and failure alike, since the armed test has changed in both cases.
    Refresh();
}

void LocalNotificationDevPanel::OnClickInfo(const std::string& buttonName) {
    KitTooltipManager* tooltips = KitTooltipManager::Instance();
    if (!tooltips) return;
    // Hides the tip on show first, so that tapping several info buttons in a row replaces the
    // text. Unlike Notify, this leaves lastMessage_ as it was.
    KitTooltipManager::ForceHideCurrentToolTip();
    KitTooltipManager::Show(ButtonInfo(buttonName), Vector2{0, InfoToastHeight}, InfoToastSeconds);
}

std::string LocalNotificationDevPanel::Status() const {
    // Empty before the build, as are the two readers below.
    return status_ ? status_->text() : std::string();
}

std::string LocalNotificationDevPanel::PlanTitle() const {
    return planTitle_ ? planTitle_->text() : std::string();
}

std::string LocalNotificationDevPanel::CompressButtonLabel() const {
    return compressLabel_ ? compressLabel_->text() : std::string();
}

std::vector<std::string> LocalNotificationDevPanel::RowTexts() const {
    // One line of text but no row: for an empty preview this returns a single string while Rows
    // returns nothing. Otherwise both lists follow the order of the preview.
    if (preview_.empty()) return {kEmptyPreview};
    std::vector<std::string> texts;
    for (size_t i = 0; i < rowsInUse_ && i < rows_.size(); ++i)
        texts.push_back(rows_[i].label ? rows_[i].label->text() : std::string());
    return texts;
}

std::vector<GameObject*> LocalNotificationDevPanel::Rows() const {
    std::vector<GameObject*> rows;
    // An entry is null when its row object was destroyed; its place is kept so that positions
    // still match the preview.
    for (size_t i = 0; i < rowsInUse_ && i < rows_.size(); ++i) rows.push_back(rows_[i].object.Get());
    return rows;
}
