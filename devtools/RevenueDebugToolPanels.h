#pragma once
// The two on-screen ad-revenue debug tools, scene components whose controls (a panel root, an
// input field, three labels and buttons) are laid out in the scene and wired to the operations
// below. The count-threshold tracker's tool and the revenue-sum tracker's tool differ only in
// their texts, test action and word wrap; the switches they drive live beside the mediation
// callbacks (ads/) and keep their values after the tools are gone.
#include <functional>
#include <string>

#include "analytics/ZidaduConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/services/ads/MediationService.h"

namespace platform {
class GameObject;
class InputField;
class Text;
}  // namespace platform

class RevenueDebugToolPanel : public platform::Behaviour {
  public:
    // Set in the scene.
    platform::Ref<platform::GameObject> _cheatPanel;
    platform::Ref<platform::InputField> _inputField;
    platform::Ref<platform::Text> _textStatus;
    platform::Ref<platform::Text> _textCheatOnOff;
    platform::Ref<platform::Text> _textAppliedRevenue;
    bool _showPanelOnStart = false;
    float _statusFontSize = 24;

    void ToggleDebugPanel();
    // Takes the input field's amount (only a finite amount above 0); refreshes when taken.
    void SetFakeRevenue();
    void SetFakeRevenuePreset(const std::string& text);
    void ToggleFakeRevenue();
    void Refresh();
    const std::string& lastInfo() const { return _lastInfo; }

    void Awake() override;

  protected:
    // The controls both pages share, made on the root before the tool's component wakes; the
    // tool's own buttons are added by the caller.
    template <class Tool>
    static Tool* BuildCommon(platform::GameObject& root);
    static void AddButton(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                          const std::string& caption, std::function<void()> onClick);
  public:
    void OnEnable() override;
    void OnDisable() override;

  protected:
    virtual const char* EventSystemName() const = 0;
    virtual bool WrapsStatus() const = 0;
    virtual bool Enabled() const = 0;
    virtual double Fake() const = 0;
    virtual bool SetFake(const std::string& text) = 0;
    virtual void SetFakeValue(double value) = 0;
    virtual void Flip() = 0;
    virtual std::string StatusText() const = 0;
    // A paid interstitial or rewarded impression.
    virtual void OnPaid(const platform::MediationAdInfo& info) = 0;

    std::string _lastInfo = "-";

  private:
    void Paid(const std::string& adUnitId, const platform::MediationAdInfo& info);
    platform::IMediationService* subscribed_ = nullptr;
};

class ZidaduDebugToolPanel : public RevenueDebugToolPanel {
  public:
    // The tool as an overlay page: its controls on the page root (each named as its field, first
    // letter upper-cased), wired to the operations, the panel shown from the start.
    static void BuildPage(platform::GameObject& root);
    void SendDebugInterstitial() { SendTest(ZidaduAdType::Interstitial); }
    void SendDebugRewarded() { SendTest(ZidaduAdType::Rewarded); }
    void ResetZidaduData();

  protected:
    const char* EventSystemName() const override { return "ZidaduDebugEventSystem"; }
    bool WrapsStatus() const override { return true; }
    bool Enabled() const override;
    double Fake() const override;
    bool SetFake(const std::string& text) override;
    void SetFakeValue(double value) override;
    void Flip() override;
    std::string StatusText() const override;
    void OnPaid(const platform::MediationAdInfo& info) override;

  private:
    void SendTest(ZidaduAdType type);
};

class VozeDebugRevenueToolPanel : public RevenueDebugToolPanel {
  public:
    static void BuildPage(platform::GameObject& root);
    void SendDebugRevenue();
    void ResetVozeData();

  protected:
    const char* EventSystemName() const override { return "VozeDebugEventSystem"; }
    bool WrapsStatus() const override { return false; }
    bool Enabled() const override;
    double Fake() const override;
    bool SetFake(const std::string& text) override;
    void SetFakeValue(double value) override;
    void Flip() override;
    std::string StatusText() const override;
    void OnPaid(const platform::MediationAdInfo& info) override;
};
