#pragma once
// The MREC (300 x 250 dp medium rectangle) ad unit on the mediation manager's object: created
// hidden and centred, shown only when the facade asks, movable to four places. A failed load is
// retried after 2^min(5, n) s (scaled time) by creating it again, hidden.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/ads/MediationService.h"

enum class CustomMRECPosition { Center, CenterUp, CenterDown, BottomDown };

class Mrec : public platform::Behaviour {
  public:
    static constexpr float WidthDp = 300.0f;
    static constexpr float HeightDp = 250.0f;

    // The top-left corner in dp for a custom place, from the safe area's size in pixels and the
    // screen's dots per inch (d = dpi / 160). None for Center: the service's centred position.
    struct PointDp {
        float x = 0;
        float y = 0;
    };
    static std::optional<PointDp> PositionFor(CustomMRECPosition position, float safeWidthPx, float safeHeightPx,
                                              float dpi);
    // The retry delay after the n-th failed load in a row: 2^min(5, n) seconds.
    static float RetryDelaySeconds(int32_t attempt);

    // Creates the MREC for MediationManager::MREC_ID, centred (position is not used), and hides
    // it. An empty id logs "MrecAd key empty, Aborting" and leaves the unit uninitialised.
    void InitializeMRecAds(platform::AdViewPosition position);
    // Not initialised: nothing. True: shown; false: hidden.
    void ShowMrec(bool isEnable);
    bool IsShow() const { return isShowing; }
    bool IsInit() const { return _isInit; }
    // True: centred; false: the CenterUp place.
    void UpdateMrecPosition(bool isDefault);
    // Moves the MREC (platform::Screen's safe area and dpi); nothing before it is initialised.
    void UpdateMrecPosition(CustomMRECPosition position);
    // Creates the MREC again, centred, and hides it (the retry after a failed load).
    void LoadMrec();
    int32_t RetryAttempt() const { return _retryAttempt; }
    const std::string& AdUnitId() const { return _mrecAdUnitId; }

    void OnDestroy() override;

    bool isShowing = false;

  private:
    void Subscribe();
    void Unsubscribe();
    void OnLoaded(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnLoadFailed(const std::string& adUnitId, const platform::MediationErrorInfo& error);
    void OnClicked(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnExpanded(const std::string& adUnitId, const platform::MediationAdInfo& info);
    void OnCollapsed(const std::string& adUnitId, const platform::MediationAdInfo& info);

    std::string _mrecAdUnitId;
    bool _isInit = false;
    int32_t _retryAttempt = 0;
    platform::IMediationService* subscribedTo_ = nullptr;
};
