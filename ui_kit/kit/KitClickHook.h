#pragma once
// One handler of a component bound to a kit button's click, remembered with the button so that it
// can be taken out again: a popup unbinds in OnDestroy, and the hook unbinds itself when it goes
// away or is bound anew. A button destroyed first is simply forgotten.
#include "platform/bus/Event.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitButton.h"

class KitClickHook {
  public:
    KitClickHook() = default;
    KitClickHook(const KitClickHook&) = delete;
    KitClickHook& operator=(const KitClickHook&) = delete;
    ~KitClickHook() { Unbind(); }

    // Nothing for a missing button.
    template <class Owner>
    void Bind(KitButton* button, Owner* owner, void (Owner::*handler)()) {
        Unbind();
        if (!button || !owner) return;
        handler_ = platform::Delegate<>(owner, handler);
        button->OnClicked.Add(handler_);
        button_ = button;
    }

    void Unbind() {
        if (KitButton* button = button_.Get()) button->OnClicked.Remove(handler_);
        button_.Reset();
        handler_ = {};
    }

  private:
    platform::Ref<KitButton> button_;
    platform::Delegate<> handler_;
};
