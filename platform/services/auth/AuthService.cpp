/*
 * Credential factories put each token in its own field, and the provider lookup scans a user's
 * list in order.
 */
#include "platform/services/auth/AuthService.h"

namespace platform {

AuthCredential AuthCredential::Google(std::string idToken, std::string accessToken) {
    return AuthCredential{AuthProviderIds::kGoogle, std::move(idToken), std::move(accessToken), ""};
}

// The id token stays empty, so IdentityToken falls back to the access token.
AuthCredential AuthCredential::Facebook(std::string accessToken) {
    return AuthCredential{AuthProviderIds::kFacebook, "", std::move(accessToken), ""};
}

AuthCredential AuthCredential::OpenIdConnect(std::string providerId, std::string idToken, std::string rawNonce,
                                             std::string accessToken) {
    return AuthCredential{std::move(providerId), std::move(idToken), std::move(accessToken), std::move(rawNonce)};
}

std::string AuthCredential::ToString() const {
    return "AuthCredential(" + providerId + ")";
}

// The service's own entry counts as well, so kService matches where the list holds it.
bool AuthUser::HasProvider(std::string_view providerId) const {
    for (const auto& entry : providers)
        if (entry.providerId == providerId) return true;
    return false;
}

}  // namespace platform
