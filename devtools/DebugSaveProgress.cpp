#include "devtools/DebugSaveProgress.h"

#include "framework/util/LogUtils.h"
#include "player_data/account/AuthService.h"

std::string DebugSaveProgress::AuthStateText() {
    const auto uid = AuthService::Instance().Uid();
    if (!uid) return "[DebugSaveProgress] signedIn=false";
    return "[DebugSaveProgress] signedIn=true uid=" + *uid;
}

void DebugSaveProgress::LogAuthState() { LogUtils::Log(AuthStateText()); }
