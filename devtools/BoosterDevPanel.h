#pragma once
// Developer page that fires boosters directly during a level, past the booster buttons, the
// player's stock and the purchase popups, and shows the booster side of the running level: the
// booster manager's last debug line and lock, the paint brush's remaining easy boxes, the open
// boxes with their fill, and whether the ruvi left on the model still fit the boxes.
//
// A fired booster goes through the same use call as a player's (effect, sound, play statistics,
// booster-use hooks) but nothing is taken from the stock and nothing is offered for sale. The new
// scissors run only their effect: not counted, no hooks. Every refused press ends with a red line
// and changes nothing. A code-built page of the overlay (the panel kit's form), refreshed every
// 0.3 s of real time while shown.
#include <optional>
#include <string>
#include <string_view>

#include "devtools/kit/DevPanelKit.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "player_data/record/GameDataRecords.h"

namespace platform {
class Text;
}

class BoosterDevPanel : public platform::Behaviour {
  public:
    static constexpr const char* Title = "Booster Test";
    static constexpr const char* NotInLevel = "Chỉ dùng được trong màn gameplay";
    static constexpr const char* InputLocked = "Game đang khóa thao tác (thua / đang dùng booster / tutorial)";

    BoosterDevPanel();

    void BuildUI() { kit_.BuildUI(); }
    // The status label becomes BuildStatusText (nothing before the build).
    void RefreshStatus() { kit_.RefreshStatus(); }

    void OnClickKnitPicker();
    void OnClickScissorsNew();
    void OnClickPaintBrush();
    // The old scissors: MagicBox.
    void OnClickOldScissors();
    // Fires one booster of the type when the level takes input and the booster has something to
    // act on; the refusal shows the game's own tooltip too.
    void UseEnumBooster(BoosterType type);
    // Whether a booster may be fired now; says why not on the feedback line.
    bool CanRunBooster();
    // The feedback line (red for a warning), then the status at once.
    void SetFeedback(const std::string& message, bool warning = false) { kit_.SetFeedback(message, warning); }

    // The status report; "Chưa ở màn gameplay" outside a level.
    static std::string BuildStatusText();
    // "-" for a missing or empty value, else "<" and ">" as entities.
    static std::string Escape(std::optional<std::string_view> value);

    DevPanelKit& kit() { return kit_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Build();

    platform::Ref<platform::Text> _statusText;
    platform::Ref<platform::Text> _feedbackText;
    DevPanelKit kit_;
};
