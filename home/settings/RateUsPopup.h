#pragma once
// Asks once whether the player likes the game. Either answer ends the question for good
// (`isDoneRateUs`, saved). "Yes" hands the player to the store's in-app review, and skips the
// app-open advertisement that would otherwise greet them when they come back from the store.
// Offered by the home flow's rate-us step only (at level 5, while unanswered).
#include <memory>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
class LocalizedText;
class Text;
}  // namespace platform

class RateUsPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "RateUsPopup";
    static constexpr const char* TitleTerm = "RATE_US_TITLE";
    static constexpr const char* MessageTerm = "RATE_US_MESSAGE";
    static constexpr const char* YesTerm = "RATE_US_YES";
    static constexpr const char* NoTerm = "RATE_US_NO";
    // The message's size, and the French one's (a line longer than the others).
    static constexpr float MessageSize = 36.f;
    static constexpr float FrenchMessageSize = 32.f;
    // Registers the template: a title, a message, "BtnYes" and "BtnNo" (idempotent).
    static void RegisterTemplate();

    RateUsPopup();
    ~RateUsPopup() override;

    platform::Ref<platform::Button> btnYes;
    platform::Ref<platform::Button> btnNo;
    // Texts of the template that show the popup's terms; each may be absent.
    platform::Ref<platform::Text> txtTitle;
    platform::Ref<platform::Text> txtMessage;
    platform::Ref<platform::Text> txtYes;
    platform::Ref<platform::Text> txtNo;

    void Awake() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    void OnClickYes();
    void OnClickNo();

  private:
    // One answer per showing: a double tap must not start two reviews.
    bool _isClicked = false;
    std::unique_ptr<platform::LocalizedText> title_, message_, yes_, no_;
};
