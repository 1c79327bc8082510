#pragma once
// The small label on a rewarded-ad button that says a ticket will be spent instead of an
// advertisement ("Skip Ad 3/1"). It shows while the player holds at least one ticket. A label
// built here (autoBuilt) is laid out from RvTicketSkipLayout and moves the button's own text out of
// its way; a label set up by hand in a button's template (root given beforehand) keeps its own
// layout and is only shown, hidden and filled in.
//
// The button that has just spent the last ticket keeps its label (with 0) until its screen
// refreshes it, so the label does not vanish under the player's finger.
#include <cstdint>
#include <string>

#include "ads/rules/RvTicketSkipLayout.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

class RvTicketSkipLabel : public platform::Behaviour {
  public:
    static constexpr const char* Term = "SKIP_ADS";
    static constexpr const char* Fallback = "Skip Ad";
    static constexpr const char* LabelName = "RvTicketSkipLabel";
    static constexpr float MinAutoSizeCeiling = 12.f;
    static constexpr float MinAutoSize = 8.f;
    static constexpr float FallbackTicketAspect = 1.5f;

    platform::Ref<platform::GameObject> root;
    platform::Ref<platform::Text> label;
    platform::Ref<platform::RectTransform> ticket;
    bool autoBuilt = false;
    bool mainLabelResolved = false;
    platform::Ref<platform::Text> mainLabel;
    platform::Vector2 mainLabelOrigin{0.f, 0.f};
    float mainLabelFontSize = 0.f;
    bool mainLabelShifted = false;

    // None without a host; the label already on the host; else a new label, built and refreshed.
    static RvTicketSkipLabel* Attach(platform::GameObject* host);
    static RvTicketSkipLabel* Attach(platform::Component* host);

    bool IsShowing() const;
    // Render with the player's ticket count (0 without a player record).
    void Refresh();
    // The layout of an RvTicketSkipLayoutOverride on the same object, else the asset's.
    RvTicketSkipLayout CurrentLayout() const;

    void Build();
    void Render(int32_t count);
    // From GameConst::OnRvTicketChanged.
    void OnTicketChanged(int32_t count);
    void SetLabelText(int32_t count);
    void ApplyLayout();
    // The label's text for a count: "<localized SKIP_ADS> <count>/<cost>".
    static std::string LabelText(int32_t count);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void BuildTicket();
    void HideTaggedIcons(bool hide);
    void ApplyLabelFontSize(const RvTicketSkipLayout& layout);
    void LayoutTicket(const RvTicketSkipLayout& layout);
    void ResolveMainLabel();
    platform::Text* FindMainLabel() const;
    void ShiftMainLabel(bool shift);
    platform::RectTransform* HostRect() const;
    float HostHeight() const;
    void OnHostResized();
    void OnLayoutChanged();
    bool listening_ = false;
};

// On an element of the button (an ad icon) that must disappear while the label shows.
class RvTicketHideOnSkip : public platform::Behaviour {
  public:
    bool hiddenBySkip = false;
    // Hiding deactivates an active element; showing reactivates only what this hid.
    void SetHidden(bool hide);
    void OnEnable() override;
};

// On an element that moves together with the button's main text while the label shows.
class RvTicketShiftWithLabel : public platform::Behaviour {
  public:
    bool shifted = false;
    platform::Vector2 origin{0.f, 0.f};
    void Shift(platform::Vector2 offset);
    void Restore();
};

// A layout for one button, next to its skip label.
class RvTicketSkipLayoutOverride : public platform::Behaviour {
  public:
    RvTicketSkipLayout layout = RvTicketSkipLayout::Default();
};
