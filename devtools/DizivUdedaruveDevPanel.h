#pragma once
// Developer page of the Nightmare leaderboard event: which clock the event runs on, its window and
// phase, whether the end flow may run, the player's run and leaderboard identity; the event's three
// developer switches (follow trusted time, block the event, override the leaderboard event id); a
// jump of the running nightmare level back or forward; the leaderboard popup in its avatar and
// frame preview; and the start and stop of a test-account run. A code-built page of the overlay
// (the panel kit's form), refreshed every second of real time while shown. A test-account run
// outlives the page: it runs on the leaderboard runner, the page only shows its progress.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "devtools/kit/DevPanelKit.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/time/DateTime.h"

namespace platform {
class InputField;
class Text;
class Toggle;
}  // namespace platform

struct DizivUdedaruvePayload;

class DizivUdedaruveDevPanel : public platform::Behaviour {
  public:
    static constexpr const char* Title = "Dizi'v Udedaruve";
    static constexpr const char* TimeFormat = "dd/MM/yyyy HH:mm:ss";

    // Answers of the actions.
    static constexpr const char* TrustTimeOn =
        "Nightmare theo trust time: ON. Đặt TrustTime trước start / trong khung / qua end rồi về Home để test";
    static constexpr const char* TrustTimeOff = "Nightmare theo trust time: OFF (giờ server / giờ máy như release)";
    static constexpr const char* BlockOn =
        "Chặn event Nightmare: ON. Về Home để ẩn icon / ô Nightmare, không join / không mở popup";
    static constexpr const char* BlockOff = "Chặn event Nightmare: OFF. Về Home để event chạy lại bình thường";
    static constexpr const char* LbEventIdRefused =
        "LbEventId không hợp lệ (chỉ A-Z a-z 0-9 _ -, tối đa 64 ký tự)";
    static constexpr const char* NotJoined = "Chưa join Nightmare";
    static constexpr const char* NotInNightmare = "Chỉ dùng được khi đang chơi level Nightmare";
    static constexpr const char* AtFirstLevel = "Đang ở level Nightmare đầu tiên";
    static constexpr const char* NoFrameManager = "Không có FrameManager (về Home hoặc vào level rồi thử lại)";
    static constexpr const char* PopupNotOpened = "Không mở được popup Leaderboard";
    static constexpr const char* PreviewOpened =
        "Đã mở Leaderboard preview avatar / frame (đóng DEVTOOL để xem, danh sách id ở Console)";
    static constexpr const char* AccountsRunning = "Đang tạo account, chờ xong hoặc bấm Dừng";
    static constexpr const char* AccountsCountRefused = "Nhập số account > 0";

    DizivUdedaruveDevPanel();

    void BuildUI() { kit_.BuildUI(); }
    // Rebuilds the status block, then the progress text; nothing before the build.
    void RefreshStatus() { kit_.RefreshStatus(); }
    void RefreshAccounts();
    // The feedback line: the message in cyan.
    void SetFeedback(const std::string& message);

    void OnTrustTimeChanged(bool isOn);
    void OnBlockEventChanged(bool isOn);
    // No id (or a blank one, or the built-in id) removes the override.
    void ApplyLbEventIdOverride(std::optional<std::string_view> eventId);
    void ShiftNightmareLevel(int32_t delta);
    void SwitchPlayingNightmare(const std::shared_ptr<DizivUdedaruvePayload>& payload, int32_t delta);
    void OpenProfilePreview();
    void OnAddAccounts();
    void OnStopAccounts();

    // The whole status block as the event and the player's state stand now.
    static std::string BuildStatusText();
    // The input's text as a signed 32-bit decimal integer; the fallback when the input is missing
    // or its text does not parse.
    static int32_t ReadInt(const platform::InputField* input, int32_t fallback);
    // "dd/MM/yyyy HH:mm:ss UTC".
    static std::string Format(platform::DateTime utc);
    static std::string YesNo(bool value) { return DevPanelKit::YesNo(value); }

    DevPanelKit& kit() { return kit_; }
    platform::Text* statusText() const { return _statusText.Get(); }
    platform::Text* feedbackText() const { return _feedbackText.Get(); }
    platform::Text* accountsText() const { return _accountsText.Get(); }
    platform::InputField* lbEventIdInput() const { return _lbEventIdInput.Get(); }
    platform::Toggle* trustTimeToggle() const { return _trustTimeToggle.Get(); }
    platform::Toggle* blockEventToggle() const { return _blockEventToggle.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Build();
    void Refresh();
    // The toggles and the event-id input from the stored switches, without their handlers.
    void SyncInputs();
    platform::InputField* CreateIntInput(const std::string& objectName, const std::string& initial,
                                         platform::Vector2 position);
    void Button(const std::string& objectName, const std::string& label, platform::Vector2 position,
                platform::Vector2 size, std::string_view hex, std::function<void()> action);

    platform::Ref<platform::Toggle> _trustTimeToggle;
    platform::Ref<platform::Toggle> _blockEventToggle;
    platform::Ref<platform::Text> _statusText;
    platform::Ref<platform::Text> _feedbackText;
    platform::Ref<platform::InputField> _lbEventIdInput;
    platform::Ref<platform::InputField> _accountCountInput;
    platform::Ref<platform::InputField> _levelMinInput;
    platform::Ref<platform::InputField> _levelMaxInput;
    platform::Ref<platform::InputField> _maxWinsInput;
    platform::Ref<platform::InputField> _tokensPerWinInput;
    platform::Ref<platform::Text> _accountsText;
    // Holds the built flag and the periodic refresh's handle.
    DevPanelKit kit_;
};
