#include "events/nightmare/DizivUdedaruveJoinResolver.h"

// Placeholder: the provisional join decision.
DizivUdedaruveProvisionalJoinDecision DizivUdedaruveJoinResolver::Decide(const DizivUdedaruvePayload*,
                                                                         std::optional<platform::DateTime>, bool,
                                                                         const PhaseAt&) {
    return DizivUdedaruveProvisionalJoinDecision::None;
}
DizivUdedaruveProvisionalJoinDecision DizivUdedaruveJoinResolver::Decide(const DizivUdedaruvePayload*,
                                                                         std::optional<platform::DateTime>, bool,
                                                                         std::string_view) {
    return DizivUdedaruveProvisionalJoinDecision::None;
}
bool DizivUdedaruveJoinResolver::TryConfirm(DizivUdedaruvePayload*, std::optional<platform::DateTime>) { return false; }
platform::DateTime DizivUdedaruveJoinResolver::ToUtc(platform::DateTime time) { return time; }
bool DizivUdedaruveJoinResolver::HasJoinedCycleEnded(const DizivUdedaruvePayload*, std::string_view,
                                                     platform::DateTime) {
    return false;
}
