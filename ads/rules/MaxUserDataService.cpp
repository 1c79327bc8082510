#include "ads/rules/MaxUserDataService.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "player_data/account/UserIdentityStore.h"

namespace {

void WarnUnreadable(const std::string& reason) {
    platform::Debug::LogWarning("[MaxUserData] Không đọc được TCF consent: " + reason);
}

}  // namespace

std::optional<std::string> MaxUserDataService::ReadTcfPurposeConsents() {
    // The headless build has no consent platform of its own: the string is read where such a
    // platform keeps it on a device, the device store, under the standard key.
    try {
        platform::DeviceStore* store = platform::Engine::CurrentStore();
        if (!store) {
            WarnUnreadable("no device store");
            return std::nullopt;
        }
        std::string reason;
        if (store->IsUnreadable(TcfPurposeConsentsKey, &reason)) {
            WarnUnreadable(reason);
            return std::nullopt;
        }
        if (!store->HasKey(TcfPurposeConsentsKey)) return std::string();
        // A row of another type (an int, say) is no consent string; reading it as "" would pass
        // the data on as if no consent region applied.
        static const std::string kNotText("\x01not-text");
        std::string consents = store->GetString(TcfPurposeConsentsKey, kNotText);
        if (consents == kNotText) {
            WarnUnreadable("the stored value is not a text");
            return std::nullopt;
        }
        return consents;
    } catch (const std::exception& e) {
        WarnUnreadable(e.what());
        return std::nullopt;
    }
}

bool MaxUserDataService::IsPiiPassingAllowed() {
    const std::optional<std::string> consents = ReadTcfPurposeConsents();
    if (!consents) return false;
    if (consents->empty()) return true;
    return consents->front() == '1';
}

void MaxUserDataService::GetConsentDebugInfo(std::optional<std::string>& rawPurposeConsents, bool& emailAllowed) {
    rawPurposeConsents = ReadTcfPurposeConsents();
    emailAllowed = IsPiiPassingAllowed();
}

void MaxUserDataService::Initialize() {
    if (!subscribed_) {
        subscribed_ = true;
        UserIdentityStore::OnIdentityChanged.Add(&MaxUserDataService::OnIdentityChanged);
    }
    UserIdentityStore::RefreshFromCurrentUser();
    Apply(false);
}

void MaxUserDataService::OnIdentityChanged() {
    Apply(false);
}

void MaxUserDataService::Apply(bool force) {
    const std::string userId = UserIdentityStore::UserId();
    std::string email = UserIdentityStore::Email();
    ApplyResult result = ApplyResult::SkippedNoEmail;
    // Consent is read again on every attempt, so a withdrawal takes effect at the next apply.
    if (!email.empty() && !IsPiiPassingAllowed()) {
        platform::Debug::Log("[MaxUserData] Có email nhưng TCF Purpose 1 bị từ chối -> không gửi");
        email.clear();
        result = ApplyResult::SkippedConsentDenied;
    }
    if (email.empty()) {
        if (!lastAppliedSignature_) {
            platform::Debug::Log("[MaxUserData] Chưa có email -> bỏ qua SetUserData");
            SetResult(result);
            return;
        }
        // Something was passed earlier in the run: take it back.
        lastAppliedSignature_.reset();
        MediationManager::SetUserData(std::nullopt);
        RecordSent(std::nullopt, std::nullopt);
        SetResult(ApplyResult::Cleared);
        platform::Debug::Log("[MaxUserData] Đã clear user data trên MAX");
        return;
    }
    std::string signature = email + "|" + userId;
    if (!force && lastAppliedSignature_ == signature) {
        SetResult(ApplyResult::SkippedDuplicate);
        return;
    }
    lastAppliedSignature_ = std::move(signature);
    MediationManager::SetUserData(MediationManager::UserData{email, std::string(), userId});
    RecordSent(email, userId.empty() ? std::nullopt : std::optional<std::string>(userId));
    SetResult(ApplyResult::Sent);
    platform::Debug::Log("[MaxUserData] SetUserData | email=" + UserIdentityStore::Mask(email) +
                         " hasUserId=" + (userId.empty() ? "False" : "True"));
}

MaxUserDataService::ApplyResult MaxUserDataService::ForceApply() {
    UserIdentityStore::RefreshFromCurrentUser();
    Apply(true);
    return lastResult_;
}

void MaxUserDataService::SetResult(ApplyResult result) {
    lastResult_ = result;
    lastResultAt_ = platform::DateTime::Now();
}

void MaxUserDataService::RecordSent(std::optional<std::string> email, std::optional<std::string> userId) {
    lastSentEmail_ = std::move(email);
    lastSentUserId_ = std::move(userId);
    lastSentAt_ = platform::DateTime::Now();
    ++setUserDataCallCount_;
}

void MaxUserDataService::ResetForTests() {
    if (subscribed_) UserIdentityStore::OnIdentityChanged.Remove(&MaxUserDataService::OnIdentityChanged);
    subscribed_ = false;
    lastAppliedSignature_.reset();
    lastResult_ = ApplyResult::NotRun;
    lastResultAt_.reset();
    lastSentEmail_.reset();
    lastSentUserId_.reset();
    lastSentAt_.reset();
    setUserDataCallCount_ = 0;
}
