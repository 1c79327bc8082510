/*
 * Connects timeline clips to the properties they animate. The base class resolves the target and
 * calls OnStart, OnProgress and OnStop; the classes here hold the clip's values as public data and
 * fill in those hooks. Seven of them share the start and progress steps of VectorBehaviour and
 * supply just their data, a read and a write. Remembered starts and once-only flags live in the
 * behaviour object, so clips that share one object share that state too.
 */
#pragma once
// The twelve clip behaviours: each drives one property of its target, or raises an event.
#include "platform/bus/Event.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/kit/timeline/BaseBehaviour.h"
#include "ui_kit/kit/timeline/TimelineData.h"

namespace kit::Timeline {

// Has no start taken from the image's current colour, so Reset has nothing to forget. Within this
// namespace the plain name Color means this class, and the engine's colour type needs its platform
// prefix.
class Color : public BaseBehaviourOf<platform::Image> {
  public:
    ColorData color = ColorData::Default();
    void Reset() override {}

  protected:
    void OnStart(bool reverse) override { color.UpdateFunc(reverse); }
    void OnProgress(float progress) override;
    void OnStop() override {}
};

// Drives the image's fill amount. With `useCurrent`, the first start in play reads the fill from
// the image, and later starts keep that value until Reset clears it.
class Amount : public BaseBehaviourOf<platform::Image> {
  public:
    FloatData fillAmount = FloatData::Default();
    void Reset() override { fillAmount.ResetOverrideStart(); }

  protected:
    void OnStart(bool reverse) override;
    void OnProgress(float progress) override;
    void OnStop() override {}
};

// Moves both anchors and the pivot together from one progress value. The starts are never read
// from the target, so all three vectors must be authored, including any that should stay still.
class Anchor : public BaseBehaviourOf<platform::RectTransform> {
  public:
    VectorData anchorMin = VectorData::Default();
    VectorData anchorMax = VectorData::Default();
    VectorData pivot = VectorData::Default();
    void Reset() override;

  protected:
    void OnStart(bool reverse) override;
    void OnProgress(float progress) override;
    void OnStop() override {}
};

// The behaviours that animate one vector property and may start from its current value:
// every start begins from the authored start, and reads the current value only while no
// start is remembered (that is, the first start after creation or a Reset).
template <class T>
class VectorBehaviour : public BaseBehaviourOf<T> {
  public:
    void Reset() override { Data().ResetOverrideStart(); }

  protected:
    // Must refer to the same member on every call: OnStart stores the captured start in it and
    // OnProgress reads it back.
    virtual VectorData& Data() = 0;
    // Read and Write must use the same property and space, because a value that Read captures as
    // the start comes back through Write.
    virtual platform::Vector3 Read(T& target) const = 0;
    virtual void Write(T& target, platform::Vector3 value) const = 0;

    void OnStart(bool reverse) override {
        VectorData& data = Data();
        // Runs before the capture, so that a value read from the target is written last and is the
        // one UpdateFunc sees.
        data.Start();
        // The base depends on T, so `this->` is needed for the compiler to find Component.
        T* target = this->Component();
        // With the target at x = 50, the first start stores 50 and sets the flag; a second start
        // without a Reset does not read again. When no target is known yet the flag stays clear,
        // and the base's ProcessFrame repeats the start once it has one.
        if (data.useCurrent && !data.HasOverrideStart && target) {
            data.FinalStartPosition = Read(*target);
            data.HasOverrideStart = true;
        }
        data.UpdateFunc(reverse);
    }
    void OnProgress(float progress) override {
        if (T* target = this->Component()) Write(*target, Data().Process(progress));
    }
    void OnStop() override {}
};

class AnchorPosition : public VectorBehaviour<platform::RectTransform> {
  public:
    VectorData anchoredPosition3D = VectorData::Default();

  protected:
    VectorData& Data() override { return anchoredPosition3D; }
    platform::Vector3 Read(platform::RectTransform& t) const override { return t.anchoredPosition3D(); }
    void Write(platform::RectTransform& t, platform::Vector3 v) const override { t.SetAnchoredPosition3D(v); }
};

// The size has two components: z is read as 0 and dropped on writing, so an authored z has no
// effect.
class SizeDelta : public VectorBehaviour<platform::RectTransform> {
  public:
    VectorData sizeDelta = VectorData::Default();

  protected:
    VectorData& Data() override { return sizeDelta; }
    platform::Vector3 Read(platform::RectTransform& t) const override {
        return platform::Vector3(t.sizeDelta().x, t.sizeDelta().y, 0.f);
    }
    void Write(platform::RectTransform& t, platform::Vector3 v) const override {
        t.SetSizeDelta(platform::Vector2(v.x, v.y));
    }
};

// Works relative to the parent, so the object still follows a parent that moves during the clip.
class LocalPosition : public VectorBehaviour<platform::Transform> {
  public:
    VectorData localPosition = VectorData::Default();

  protected:
    VectorData& Data() override { return localPosition; }
    platform::Vector3 Read(platform::Transform& t) const override { return t.localPosition(); }
    void Write(platform::Transform& t, platform::Vector3 v) const override { t.SetLocalPosition(v); }
};

// The angles are handled as three plain numbers, not as a rotation, so nothing here picks the
// shorter way round: 350 and 10 are 340 apart, not 20.
class LocalRotate : public VectorBehaviour<platform::Transform> {
  public:
    VectorData localEulerAngles = VectorData::Default();

  protected:
    VectorData& Data() override { return localEulerAngles; }
    platform::Vector3 Read(platform::Transform& t) const override { return t.localEulerAngles(); }
    void Write(platform::Transform& t, platform::Vector3 v) const override { t.SetLocalEulerAngles(v); }
};

// Writes the world position at each progress call, which overrides any shift a moving parent
// caused since the last one.
class Position : public VectorBehaviour<platform::Transform> {
  public:
    VectorData position = VectorData::Default();

  protected:
    VectorData& Data() override { return position; }
    platform::Vector3 Read(platform::Transform& t) const override { return t.position(); }
    void Write(platform::Transform& t, platform::Vector3 v) const override { t.SetPosition(v); }
};

// The world-space counterpart of LocalRotate, with the same plain treatment of angles.
class Rotate : public VectorBehaviour<platform::Transform> {
  public:
    VectorData eulerAngles = VectorData::Default();

  protected:
    VectorData& Data() override { return eulerAngles; }
    platform::Vector3 Read(platform::Transform& t) const override { return t.eulerAngles(); }
    void Write(platform::Transform& t, platform::Vector3 v) const override { t.SetEulerAngles(v); }
};

class Scale : public VectorBehaviour<platform::Transform> {
  public:
    VectorData localScale = VectorData::Default();

  protected:
    VectorData& Data() override { return localScale; }
    platform::Vector3 Read(platform::Transform& t) const override { return t.localScale(); }
    void Write(platform::Transform& t, platform::Vector3 v) const override { t.SetLocalScale(v); }
};

// Sets the target's object active or inactive once per start.
class Active : public BaseBehaviourOf<platform::Transform> {
  public:
    bool active = false;
    // True when this start has nothing left to do, either because the state was applied or because
    // the clip was stopped.
    bool Changed = false;
    void Reset() override {}

  protected:
    void OnStart(bool /*reverse*/) override { Changed = false; }
    void OnProgress(float progress) override;
    // Blocks progress that arrives after a stop until the next start. The object keeps the state
    // it was given; it is not switched back.
    void OnStop() override { Changed = true; }
};

// Raises its calls once per start; it needs no target.
class Event : public BaseBehaviourOf<General> {
  public:
    // In the engine's host, a frame without a bound object returns before OnProgress, so there the
    // track needs one for the calls to be raised. The kit's own player has no such condition.
    platform::Event<> clipEvent;
    // True once the calls have been raised since the last start.
    bool hasPlayer = false;
    void Reset() override {}

  protected:
    void OnStart(bool /*reverse*/) override { hasPlayer = false; }
    void OnProgress(float progress) override;
    void OnStop() override {}
};

}  // namespace kit::Timeline
