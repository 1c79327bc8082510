#include "ui_kit/widgets/EventTokenIcon.h"

std::string EventTokenIcon::GetIcon(const std::string& eventId) const {
    for (const Entry& entry : entries)
        if (entry.eventId == eventId) return entry.sprite;
    return {};
}
