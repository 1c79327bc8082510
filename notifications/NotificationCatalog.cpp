#include "notifications/NotificationCatalog.h"

#include <stdexcept>

// Placeholder: the catalogue's entries and lookups.
const std::vector<const NotificationEntry*>& NotificationCatalog::All() {
    static const std::vector<const NotificationEntry*> all;
    return all;
}
const std::vector<ChurnRow>& NotificationCatalog::ChurnRows() {
    static const std::vector<ChurnRow> rows;
    return rows;
}
const std::vector<const NotificationEntry*>& NotificationCatalog::Morning() { return All(); }
const std::vector<const NotificationEntry*>& NotificationCatalog::RandomList() { return All(); }
const NotificationEntry& NotificationCatalog::Get(std::string_view id) {
    throw std::out_of_range("notification id not in the catalogue: " + std::string(id));
}
const NotificationEntry* NotificationCatalog::TryGet(std::string_view) { return nullptr; }
const NotificationEntry* NotificationCatalog::TryGetByCsv(std::string_view, std::string_view) { return nullptr; }
bool NotificationCatalog::IsMorning(platform::DateTime t) { return t.Hour() == 8 || t.Hour() == 9; }
std::string NotificationCatalog::PickFillerId(NotificationTier, bool, NotificationRandom&,
                                              std::optional<std::string_view>) {
    return {};
}
