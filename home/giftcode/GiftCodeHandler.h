#pragma once
// Redeems a gift code with the gift-code service: one signed JSON request, answered with the
// code's rewards or an error code. The request carries the handler's signed token as a bearer
// token. The token and the endpoint are build settings (none is built in); the token never
// reaches the log. The codes already redeemed on this device are kept in "gift_code_payload", a
// cloud-synced key.
//
// Least form: the request, its answer and the saved state; turning the answer's rewards into
// coins and boosters comes with the gift-code popup.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/net/HttpHelper.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/json/Record.h"

// The claim history: the redeemed codes, in the order they were redeemed (upper case). Stored as
// {"claims_history": [...]}, the shape the gift-code popup's claims keep.
struct GiftCodePayload {
    std::vector<std::string> claims_history;

    bool HasClaimed(const std::string& code) const;
};
PLATFORM_RECORD(GiftCodePayload, claims_history)

struct GiftCodeRequest {
    std::string code;
    std::string deviceId;
    std::string userId;  // the signed-in uid, or empty
};
PLATFORM_RECORD(GiftCodeRequest, code, deviceId, userId)

// The service's answer: the code it accepted and its rewards as the service lists them.
struct GiftCodeClaimResponse {
    std::string code;
    std::string rewards;
};
PLATFORM_RECORD(GiftCodeClaimResponse, code, rewards)

class GiftCodeHandler : public platform::Behaviour {
  public:
    static constexpr const char* PayloadKey = "gift_code_payload";
    static constexpr int TimeoutSeconds = 10;
    static constexpr size_t MaxCodeLength = 32;
    // Error codes of the handler's own refusals (the service's come in its error body).
    static constexpr const char* InvalidCode = "INVALID_CODE";
    static constexpr const char* AlreadyClaimed = "ALREADY_CLAIMED";
    static constexpr const char* NotConfigured = "NOT_CONFIGURED";
    static constexpr const char* Busy = "BUSY";

    // ---- settings (the host or the boot sets them; tests reset them)
    // The claim endpoint: https, or http to the loopback host only. Empty: not configured.
    static void SetEndpoint(std::string url);
    static const std::string& Endpoint();
    static void SetSignedToken(std::string token);
    static bool HasSignedToken();
    static void ResetSettings();

    // Trimmed and upper-cased; empty when the code is blank, too long or holds anything but
    // letters, digits, '-' and '_'.
    static std::string NormalizeCode(const std::string& raw);

    // Posts the claim (bearer token, 10 s time-out) on this component. A refusal before sending
    // (bad code, already redeemed here, no endpoint or token, a claim already waiting) calls
    // onError at once and answers false. On success the code is recorded (OnSuccessClaimGiftCode)
    // before onSuccess runs.
    bool ClaimGiftCode(const std::string& rawCode, std::function<void(const GiftCodeClaimResponse&)> onSuccess,
                       std::function<void(const ErrorResponse&)> onError);
    bool IsClaiming() const { return claiming_; }

    static GiftCodePayload LoadPayload();
    // Stores the payload; touchLocalClock stamps the local save clock (progress the cloud rule
    // compares).
    static void SavePayload(const GiftCodePayload& payload, bool touchLocalClock);

  protected:
    // Records the redeemed code (touching the save clock).
    virtual void OnSuccessClaimGiftCode(const std::string& code, const GiftCodeClaimResponse& response);

  private:
    static bool EndpointAllowed(const std::string& url);
    bool claiming_ = false;
    platform::RoutineHandle request_;
};

// The game's handler: a redeemed code is progress the cloud copy must get at once.
class RuviGiftCodeHandler : public GiftCodeHandler {
  protected:
    void OnSuccessClaimGiftCode(const std::string& code, const GiftCodeClaimResponse& response) override;
};
