#pragma once
// The language chooser, opened from both settings popups: one row per enabled language under its
// own name. A short list sits centred without scrolling; a long one scrolls and opens with the
// current language in the middle of the view.
#include <map>
#include <string>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class RectTransform;
class ScrollRect;
}  // namespace platform
class KitButton;
class LanguageButton;

class LanguagePopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "LanguagePopup";
    static constexpr const char* RowTemplateName = "LanguageButton";

    platform::Ref<KitButton> btnClose;
    // The row template's key (a registered template whose root carries a LanguageButton).
    std::string rowTemplate = RowTemplateName;
    platform::Ref<platform::RectTransform> contentContainer;
    platform::Ref<platform::ScrollRect> scrollRect;
    std::string selectedMat = "Language_Label_Selected";
    std::string norMat = "Language_Label_Normal";

    // The popup and row templates (idempotent).
    static void RegisterTemplate();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    // A row's click: once per showing, applies the language, marks its row and hides.
    void OnLanguageSelected(const std::string& language);
    void OnClose();

    // Centres a short list, lets a long one scroll (the content and viewport heights are logged).
    void AdjustLayout();
    // The vertical position that puts the current language's row in the middle of the view;
    // nothing while scrolling is off or the language has no row.
    void ScrollToCurrent();

    const std::map<std::string, platform::Ref<LanguageButton>>& Rows() const { return rows_; }
    bool IsClicked() const { return isClicked_; }

  private:
    void MarkSelected(const std::string& language);
    platform::Routine ScrollAtEndOfFrame();

    std::map<std::string, platform::Ref<LanguageButton>> rows_;
    bool isClicked_ = false;
    bool layoutAdjusted_ = false;
    KitClickHook hookClose_;
};
