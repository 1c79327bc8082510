#include "ads/rules/MaxUserDataService.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "ads/MediationManager.h"
#include "platform/engine/Debug.h"
#include "platform/services/Services.h"
#include "player_data/account/UserIdentityStore.h"

namespace {

void WarnUnreadable(const std::string& reason) {
    platform::Debug::LogWarning("[MaxUserData] Không đọc được TCF consent: " + reason);
}

bool GrantsPurposeOne(const std::optional<std::string>& consents) {
    return consents && !consents->empty() && consents->front() == '1';
}

}  // namespace

std::optional<std::string> MaxUserDataService::ReadTcfPurposeConsents() {
    // The consent platform keeps the string in the app's default shared preferences, read through
    // the object bridge; a missing value reads as "".
    try {
        return platform::Services::Android().GetDefaultPreferencesString(TcfPurposeConsentsKey, std::string());
    } catch (const std::exception& e) {
        WarnUnreadable(e.what());
        return std::nullopt;
    }
}

bool MaxUserDataService::IsPiiPassingAllowed() {
    // Only an explicit grant of purpose 1 lets personal data pass: no string stored (the consent
    // platform has not answered, or never will here) and an unreadable one are no consent.
    return GrantsPurposeOne(ReadTcfPurposeConsents());
}

void MaxUserDataService::GetConsentDebugInfo(std::optional<std::string>& rawPurposeConsents, bool& emailAllowed) {
    // One read, so the panel's two answers agree and an unreadable string warns once.
    rawPurposeConsents = ReadTcfPurposeConsents();
    emailAllowed = GrantsPurposeOne(rawPurposeConsents);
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
    const std::optional<std::string> read = ReadTcfPurposeConsents();
    const std::string consents = read.value_or(std::string());
    if (!email.empty() && !GrantsPurposeOne(read)) {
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
        consentsAtLastPass_.clear();
        MediationManager::SetUserData(std::nullopt);
        RecordSent(std::nullopt, std::nullopt);
        SetResult(ApplyResult::Cleared);
        platform::Debug::Log("[MaxUserData] Đã clear user data trên MAX");
        return;
    }
    std::string signature = email + "|" + userId;
    if (!force && lastAppliedSignature_ == signature && consentsAtLastPass_ == consents) {
        SetResult(ApplyResult::SkippedDuplicate);
        return;
    }
    if (lastAppliedSignature_ && consentsAtLastPass_ != consents) {
        // The consent changed since the data were passed: take them back first, so what the
        // mediation service holds was given under the consent in force now.
        MediationManager::SetUserData(std::nullopt);
        RecordSent(std::nullopt, std::nullopt);
        platform::Debug::Log("[MaxUserData] Đã clear user data trên MAX");
    }
    lastAppliedSignature_ = std::move(signature);
    consentsAtLastPass_ = consents;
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

const char* MaxUserDataService::ResultName(ApplyResult result) {
    switch (result) {
        case ApplyResult::NotRun: return "NotRun";
        case ApplyResult::Sent: return "Sent";
        case ApplyResult::Cleared: return "Cleared";
        case ApplyResult::SkippedNoEmail: return "SkippedNoEmail";
        case ApplyResult::SkippedConsentDenied: return "SkippedConsentDenied";
        case ApplyResult::SkippedDuplicate: return "SkippedDuplicate";
    }
    return "NotRun";
}

void MaxUserDataService::ResetForTests() {
    if (subscribed_) UserIdentityStore::OnIdentityChanged.Remove(&MaxUserDataService::OnIdentityChanged);
    subscribed_ = false;
    lastAppliedSignature_.reset();
    consentsAtLastPass_.clear();
    lastResult_ = ApplyResult::NotRun;
    lastResultAt_.reset();
    lastSentEmail_.reset();
    lastSentUserId_.reset();
    lastSentAt_.reset();
    setUserDataCallCount_ = 0;
}
