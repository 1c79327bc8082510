#pragma once
// The card rush announcement: the home-flow step opens it when a session has just started (or on
// an entry to home while one runs). Continue turns the More card-pack flag on at once and closes;
// any other close (its cross, the back key, the popup manager) leaves the flag as the next
// home-start refresh sets it. Every showing reports exactly one close to analytics, proceeded or
// not. The birthday variant differs only by its template (artwork and texts).
//
// One cached instance per template; the tracking flags are reset at every showing.
#include <functional>
#include <memory>

#include "platform/engine/Object.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
class CardRushTimer;
namespace platform {
class GameObject;
class LocalizedText;
class Text;
}  // namespace platform

class CardRushPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "CardRushPopup";
    static constexpr const char* TitleTerm = "CARD_RUSH_TITLE";
    static constexpr const char* BodyTerm = "CARD_RUSH_BODY";
    static constexpr const char* ContinueTerm = "CARD_RUSH_CONTINUE";
    // Registers the template (idempotent).
    static void RegisterTemplate();

    // ---- template data ----
    platform::Ref<KitButton> continueBtn;
    platform::Ref<KitButton> btnClose;
    platform::Ref<platform::Text> txtTitle;
    platform::Ref<platform::Text> txtBody;
    platform::Ref<CardRushTimer> timer;

    CardRushPopup();
    ~CardRushPopup() override;
    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;
    virtual void OnContinue();

    bool IsShownForTracking() const { return _isShownForTracking; }
    bool HasTrackedClose() const { return _hasTrackedClose; }

  protected:
    // The look shared by both templates, under the root; the caller adds the popup component first.
    static void BuildLayout(platform::GameObject& root, CardRushPopup& popup, const char* eventId,
                            const char* artSprite);
    // The terms of this template's texts.
    virtual const char* Title() const { return TitleTerm; }
    virtual const char* Body() const { return BodyTerm; }

  private:
    void OnClose();

    bool _isShownForTracking = false;
    bool _hasTrackedClose = false;
    KitClickHook hookContinue_;
    KitClickHook hookClose_;
    std::unique_ptr<platform::LocalizedText> title_;
    std::unique_ptr<platform::LocalizedText> body_;
    std::unique_ptr<platform::LocalizedText> continue_;
};

// The birthday card rush's announcement: the same behaviour, its own template.
class CardRushBirthdayPopup : public CardRushPopup {
  public:
    static constexpr const char* TemplateName = "CardRushBirthdayPopup";
    static constexpr const char* TitleTerm = "CARD_RUSH_BD_TITLE";
    static constexpr const char* BodyTerm = "CARD_RUSH_BD_BODY";
    static void RegisterTemplate();

    void Awake() override { CardRushPopup::Awake(); }
    void OnDestroy() override { CardRushPopup::OnDestroy(); }

  protected:
    const char* Title() const override { return TitleTerm; }
    const char* Body() const override { return BodyTerm; }
};
