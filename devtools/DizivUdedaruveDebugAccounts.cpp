#include "devtools/DizivUdedaruveDebugAccounts.h"

#include <utility>

#include "events/nightmare/leaderboard/DizivUdedaruveLbHttp.h"
#include "platform/engine/Debug.h"

// A stand-in until the account run lands: it sends nothing and says so.
namespace {
std::string g_baseUrl = DizivUdedaruveDebugAccounts::kDefaultBaseUrl;
std::string g_progress;
}  // namespace

const std::string& DizivUdedaruveDebugAccounts::BaseUrl() { return g_baseUrl; }
void DizivUdedaruveDebugAccounts::SetBaseUrl(std::string baseUrl) {
    g_baseUrl = baseUrl.empty() ? std::string(kDefaultBaseUrl) : std::move(baseUrl);
}
void DizivUdedaruveDebugAccounts::Run(int32_t count, int32_t, int32_t, int32_t, int32_t) {
    if (count < 1) return;
    g_progress = "Test accounts are not built yet: nothing was sent";
    platform::Debug::LogWarning("[DizivUdedaruve] " + g_progress);
}
void DizivUdedaruveDebugAccounts::Cancel() {}
bool DizivUdedaruveDebugAccounts::IsRunning() { return false; }
const std::string& DizivUdedaruveDebugAccounts::Progress() { return g_progress; }
int32_t DizivUdedaruveDebugAccounts::GetSpreadLevel(int32_t, int32_t, int32_t levelMin, int32_t) { return levelMin; }
std::string DizivUdedaruveDebugAccounts::Describe(const DizivUdedaruveLbHttpResponse&) { return {}; }
void DizivUdedaruveDebugAccounts::ResetForTests() {
    g_baseUrl = kDefaultBaseUrl;
    g_progress.clear();
}
