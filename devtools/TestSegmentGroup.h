#pragma once
// Developer page of the player segment: the current segment and the metrics it is worked out
// from, with buttons that count one more rewarded ad or one more login day. While shown, the
// text follows every change of the metrics by itself.
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Button;
class GameObject;
class Text;
}  // namespace platform

class TestSegmentGroup : public platform::Behaviour {
  public:
    // Adds the panel to the page root, builds its controls (each named as its field with the
    // first letter upper-cased) and binds.
    static void BuildPage(platform::GameObject& root);

    platform::Button* btnUserSegment = nullptr;
    platform::Button* btnAddRewardSegment = nullptr;
    platform::Button* btnAddDayLoginSegment = nullptr;
    platform::Text* txtDetailUserSegment = nullptr;

    // Binds the three buttons. Once per panel.
    void Bind();
    void OnEnable() override;
    void OnDisable() override;
    // The segment's name on btnUserSegment's caption and the metrics in txtDetailUserSegment,
    // whose parent is then made active.
    void ShowUserSegment();
    // The metrics text ShowUserSegment writes.
    static std::string DetailText();

  private:
    bool bound_ = false;
    bool subscribed_ = false;
};
