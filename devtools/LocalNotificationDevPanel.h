#pragma once
// Developer page for local notifications: the notification permission and the state of the
// "Don't Miss Out" prompt, a preview of the schedule the game would plan if it went to the
// background now, one preview row to select and arm as a test, the compressed-time flag, the real
// prompt on demand, and resets of the stored state.
//
// The page builds its controls once, when the component wakes, every control anchored at the
// page's centre; it refreshes each time it is shown (and after each of its actions), never
// periodically. The preview is planned from the stored history merged for now, which is not
// saved: a refresh writes nothing. The selection follows the same notification across refreshes.
//
// The forced prompt hides the overlay while it runs: through the visibility callback the overlay
// gives (SetOverlayVisibility), else by switching off the canvas that draws the page. It runs on
// the popup manager, so hiding the page cannot cut it short; a prompt stopped early still shows the
// overlay again and clears the busy flag.
// Main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "notifications/NotificationRecords.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/notifications/NotificationPermissionPlatform.h"
#include "platform/time/DateTime.h"

namespace platform {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace platform

class LocalNotificationDevPanel : public platform::Behaviour {
  public:
    static constexpr const char* HomeSceneName = "Home";
    static constexpr platform::Color ButtonColor{0.25f, 0.55f, 0.95f, 1.f};
    static constexpr platform::Color DangerColor{0.85f, 0.35f, 0.30f, 1.f};
    static constexpr platform::Color InfoColor{0.45f, 0.45f, 0.50f, 1.f};
    static constexpr platform::Color RowColor{0.22f, 0.22f, 0.25f, 1.f};
    static constexpr platform::Color SelectedRowColor{0.10f, 0.65f, 0.60f, 1.f};
    static constexpr const char* SelectedMarker = "[X] SELECTED";
    static constexpr float InfoToastSeconds = 6.f;
    static constexpr float InfoToastHeight = 240.f;
    static constexpr float MessageSeconds = 3.f;

    // Button object name -> its info text, in the page's order.
    static const std::vector<std::pair<std::string, std::string>>& ButtonInfos();
    // The info text of a button; empty for another name.
    static std::string ButtonInfo(const std::string& buttonName);

    // What the status text shows.
    struct StatusInputs {
        NativePermissionState permission = NativePermissionState::NotDetermined;
        int32_t wonLevel = 0;
        int32_t showLevel = 0;
        int32_t lastShownWonLevel = -1;  // -1: never shown
        bool nativeDenied = false;
        bool pendingFirstShow = false;
        bool showOnNextHome = false;
        std::optional<platform::DateTime> lastDelivered;
        int32_t onceKeysUsed = 0;
        std::optional<std::string> armedId;
        bool compressed = false;
    };
    // Lines 1 to 6, then the compressed line and the no-permission line when they apply; each
    // line ends with a line break.
    static std::string StatusText(const StatusInputs& inputs);
    // "Compressed: ON (1h = 1 min)" or "Compressed: OFF".
    static std::string CompressLabel(bool compressed);
    // The row's text: the selection marker (when selected), "<n>. " and the item's two lines.
    static std::string RowText(const PlannedNotification& item, int32_t index, bool selected);

    // Adds the page (with its controls) to the overlay's page object.
    static void BuildPage(platform::GameObject& root);

    // How the forced prompt hides the overlay and shows it again (false: hide, true: show).
    void SetOverlayVisibility(std::function<void(bool)> setVisible) { setOverlayVisible_ = std::move(setVisible); }

    // Reloads the status and the preview; nothing before the controls exist.
    void Refresh();
    // Selects a preview row (what tapping it does); an index outside the preview is ignored.
    void SelectRow(int32_t index);

    // The buttons' actions.
    void OnClickRefresh() { Refresh(); }
    void OnClickArm();
    void OnClickCompress();
    void OnClickForcePopup();
    void OnClickResetDmo();
    void OnClickResetHistory();
    void OnClickSettings();
    void OnClickCancelAll();
    // The info button beside a main button: its info text as a tall tooltip.
    void OnClickInfo(const std::string& buttonName);

    const std::vector<PlannedNotification>& Preview() const { return preview_; }
    int32_t SelectedIndex() const { return selectedIndex_; }
    bool IsBusy() const { return busy_; }
    std::string Status() const;
    std::string PlanTitle() const;
    std::string CompressButtonLabel() const;
    // The texts of the rows shown, in order ("Schedule preview is empty" alone for an empty preview).
    std::vector<std::string> RowTexts() const;
    // The row objects in use, in order.
    std::vector<platform::GameObject*> Rows() const;
    // The last action's message (also shown as a tooltip when the tooltip manager exists).
    const std::string& LastMessage() const { return lastMessage_; }

    void Awake() override;
    void OnEnable() override;

  private:
    struct Row {
        platform::Ref<platform::GameObject> object;
        platform::Ref<platform::Image> image;
        platform::Ref<platform::Text> label;
    };

    void BuildUI();
    void AddButton(const std::string& name, const std::string& label, platform::Vector2 position,
                   platform::Color color, std::function<void()> action);
    void RebuildRows();
    void StyleRows();
    Row& RowAt(size_t index);
    void Notify(const std::string& text);
    // Hides the overlay; answers what shows it again (none when nothing was hidden).
    std::function<void()> HideOverlay();
    // The forced prompt; it holds the page only by a reference that reads as gone.
    static platform::Routine ForcedPrompt(platform::Ref<LocalNotificationDevPanel> panel);

    platform::Ref<platform::Text> status_;
    platform::Ref<platform::Text> planTitle_;
    platform::Ref<platform::RectTransform> content_;
    platform::Ref<platform::Text> empty_;
    platform::Ref<platform::Text> compressLabel_;
    std::vector<Row> rows_;
    size_t rowsInUse_ = 0;
    std::vector<PlannedNotification> preview_;
    int32_t selectedIndex_ = -1;
    bool busy_ = false;
    bool built_ = false;
    std::string lastMessage_;
    std::function<void(bool)> setOverlayVisible_;
};
