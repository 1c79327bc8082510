#include "events/nightmare/DizivUdedaruveDebug.h"

// Placeholder: the developer switches.
bool DizivUdedaruveDebug::UseTrustTime() { return false; }
void DizivUdedaruveDebug::SetUseTrustTime(bool) {}
bool DizivUdedaruveDebug::BlockEvent() { return false; }
void DizivUdedaruveDebug::SetBlockEvent(bool) {}
std::string DizivUdedaruveDebug::LbEventIdOverride() { return {}; }
bool DizivUdedaruveDebug::SetLbEventIdOverride(std::string_view) { return false; }
