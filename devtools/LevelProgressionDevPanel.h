#pragma once
// Developer page of the raw state of the two remote level overrides: the balance override's
// configuration of this run and its last result with the loaded level's thresholds and random
// colours, the saved progression snapshots (the level-order one in the player record, the
// difficulty one in the device store), the progression cache of this run and every issue the
// parsers and appliers reported. One button clears the two saved snapshots; the cache of this run
// stays as it is until the next start. A code-built page of the overlay (the panel kit's form),
// refreshed every 0.5 s of real time while shown.
#include <string>

#include "devtools/kit/DevPanelKit.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

class LevelProgressionDevPanel : public platform::Behaviour {
  public:
    static constexpr const char* Title = "Level Design Overrides";

    LevelProgressionDevPanel();

    // The balance block, an empty line, the progression heading and the progression block.
    static std::string BuildStatusText();
    static void AppendBalance(std::string& out);
    static void AppendProgression(std::string& out);

    void BuildUI() { kit_.BuildUI(); }
    // The card's label rewritten (nothing before the build).
    void RefreshStatus() { kit_.RefreshStatus(); }
    // Deletes the difficulty snapshot and empties the record's level-order snapshot; a warning
    // when there is neither.
    void OnClickClearSnapshot();
    void SetFeedback(const std::string& message, bool warning = false) { kit_.SetFeedback(message, warning); }
    DevPanelKit& kit() { return kit_; }

    void Awake() override { kit_.BuildUI(); }
    void OnEnable() override { kit_.OnShow(); }
    void OnDisable() override { kit_.OnHide(); }

  private:
    void Build();
    void WriteStatus();

    platform::Ref<platform::Text> _statusText;
    platform::Ref<platform::Text> _feedbackText;
    DevPanelKit kit_;
};
