#pragma once
// Forwards the drags that start and end on its element, and lets a screen filter where touches
// hit it (a round button ignoring its corners).
#include <functional>

#include "platform/engine/Component.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIEvent.h"

class UIDragInputListener : public platform::Behaviour,
                            public platform::IBeginDragHandler,
                            public platform::IEndDragHandler,
                            public platform::IPointerDownHandler,
                            public platform::ICanvasRaycastFilter {
  public:
    using Validator = std::function<bool(platform::Vector2 screenPoint)>;

    platform::UIEvent<platform::PointerEventData&> onBeginDrag;
    platform::UIEvent<platform::PointerEventData&> onEndDrag;

    platform::UIEvent<platform::PointerEventData&>& OnBeginDragEvent() { return onBeginDrag; }
    platform::UIEvent<platform::PointerEventData&>& OnEndDragEvent() { return onEndDrag; }
    // None: every point hits.
    const Validator& IsRaycastLocationValidator() const { return validator_; }
    void SetIsRaycastLocationValidator(Validator validator) { validator_ = std::move(validator); }

    void OnBeginDrag(platform::PointerEventData& eventData) override { onBeginDrag.Invoke(eventData); }
    void OnEndDrag(platform::PointerEventData& eventData) override { onEndDrag.Invoke(eventData); }
    // Claims the press so the drag starts here; nothing else.
    void OnPointerDown(platform::PointerEventData&) override {}
    bool IsRaycastLocationValid(platform::Vector2 screenPoint, const platform::ScreenProjector*) override {
        return validator_ ? validator_(screenPoint) : true;
    }

  private:
    Validator validator_;
};
