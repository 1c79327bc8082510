#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"

// Placeholder: the HTTP client is being built; every operation answers Server at once.
namespace {
void Unavailable(const IDizivUdedaruveLbApi::Callback& onDone) {
    if (onDone) onDone(DizivUdedaruveLbResult::Fail(DizivUdedaruveLbError::Server));
}
}  // namespace

std::string DizivUdedaruveLbHttpApi::EventId() { return {}; }
std::string DizivUdedaruveLbHttpApi::EventPath() { return {}; }
void DizivUdedaruveLbHttpApi::GetState(Callback onDone) { Unavailable(onDone); }
void DizivUdedaruveLbHttpApi::Join(const DizivUdedaruveLbPlayer&, int32_t, Callback onDone) { Unavailable(onDone); }
void DizivUdedaruveLbHttpApi::GetBoard(Callback onDone) { Unavailable(onDone); }
void DizivUdedaruveLbHttpApi::StartAttempt(const std::string&, const std::string&, Callback onDone) {
    Unavailable(onDone);
}
void DizivUdedaruveLbHttpApi::CompleteAttempt(int32_t, bool, const std::string&, int32_t, int64_t, Callback onDone) {
    Unavailable(onDone);
}
void DizivUdedaruveLbHttpApi::GetResult(Callback onDone) { Unavailable(onDone); }
void DizivUdedaruveLbHttpApi::UpdateProfile(const DizivUdedaruveLbPlayer&, Callback onDone) { Unavailable(onDone); }
