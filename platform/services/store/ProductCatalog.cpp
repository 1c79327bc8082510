/*
 * Reads a product catalogue from JSON and answers lookups on it. FromJson checks the text row by
 * row, logging and skipping a bad row so that the others still load. LoadDefault runs the default
 * file through it once per path and shares the result from a static map. Repeated ids stay in the
 * list, and both Find and Definitions let the first one win.
 */
#include "platform/services/store/ProductCatalog.h"

#include <charconv>
#include <map>
#include <memory>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "platform/json/Json.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {

namespace {

std::map<std::filesystem::path, std::unique_ptr<ProductCatalog>>& LoadedDefaults() {
    static std::map<std::filesystem::path, std::unique_ptr<ProductCatalog>> loaded;
    return loaded;
}

// Takes a type's exact name or its number. The cast relies on ProductType covering 0 to 2, so a
// new type needs both the list and the bound extended.
std::optional<ProductType> ReadType(const JsonDocument& value) {
    if (value.is_string()) {
        const auto text = value.get<std::string>();
        for (ProductType type : {ProductType::Consumable, ProductType::NonConsumable, ProductType::Subscription})
            if (text == ProductTypeName(type)) return type;
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number >= 0 && number <= 2) return static_cast<ProductType>(number);
    }
    return std::nullopt;
}

// A price as text ("4.99", exact) or as a JSON number (read through its shortest round-trip
// text, so 4.99 stays 4.99 and does not become the binary double's long tail).
std::optional<Decimal> ReadPrice(const JsonDocument& value) {
    std::string text;
    if (value.is_string()) {
        text = value.get<std::string>();
    } else if (value.is_number()) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value.get<double>());
        if (result.ec != std::errc()) return std::nullopt;
        // to_chars writes no terminating zero, so the end comes from result.ptr.
        text.assign(buffer, result.ptr);
    } else {
        return std::nullopt;
    }
    Decimal price;
    // The Float style admits exponents, which to_chars picks when they are shorter: 0.00001
    // arrives as "1e-05".
    if (!Decimal::TryParse(text, price, NumberStyles::Float)) return std::nullopt;
    // Zero passes, so a product may be free; only negative prices are refused.
    if (Decimal::Compare(price, Decimal::Zero) < 0) return std::nullopt;
    return price;
}

}  // namespace

// Never fails outright: unusable text logs an error and gives an empty catalogue.
ProductCatalog ProductCatalog::FromJson(const std::string& text) {
    ProductCatalog catalog;
    const auto document = TryParseJson(text);
    if (!document || !document->is_object() || !document->contains("products") ||
        !(*document)["products"].is_array()) {
        Debug::LogError("[ProductCatalog] not a catalogue: a JSON object with a \"products\" array is expected");
        return catalog;
    }
    int row = -1;
    for (const auto& entry : (*document)["products"]) {
        // Counted before any check can skip the row, so the logged number is the zero-based
        // position in the array.
        ++row;
        const std::string where = "[ProductCatalog] row " + std::to_string(row) + " skipped: ";
        if (!entry.is_object()) {
            Debug::LogError(where + "not an object");
            continue;
        }
        const auto id = TryGetString(entry, "id");
        if (!id || id->empty()) {
            Debug::LogError(where + "no \"id\"");
            continue;
        }
        ProductCatalogItem item;
        item.id = *id;
        // A missing type keeps the item's default, while an unreadable one drops the row.
        if (entry.contains("type")) {
            const auto type = ReadType(entry["type"]);
            if (!type) {
                Debug::LogError(where + "\"" + item.id + "\" has an unknown \"type\"");
                continue;
            }
            item.type = *type;
        }
        const auto google = entry.contains("googlePrice") ? ReadPrice(entry["googlePrice"]) : std::nullopt;
        if (!google) {
            Debug::LogError(where + "\"" + item.id + "\" has no valid \"googlePrice\"");
            continue;
        }
        item.googlePrice = *google;
        // The Google price stands in when no Apple price is given: a lone "googlePrice" of "4.99"
        // sets both to 4.99. An Apple price that is present but invalid drops the row instead of
        // falling back.
        item.applePrice = *google;
        if (entry.contains("applePrice")) {
            const auto apple = ReadPrice(entry["applePrice"]);
            if (!apple) {
                Debug::LogError(where + "\"" + item.id + "\" has an invalid \"applePrice\"");
                continue;
            }
            item.applePrice = *apple;
        }
        // Must run before the push, or the item would find itself.
        if (catalog.Find(item.id)) Debug::LogWarning("[ProductCatalog] \"" + item.id + "\" is listed twice; the first row is used");
        catalog.allProducts.push_back(std::move(item));
    }
    return catalog;
}

// The returned reference stays valid until ResetDefaultForTests, as entries are not replaced or
// removed otherwise.
const ProductCatalog& ProductCatalog::LoadDefault() {
    const std::filesystem::path file = Resources::FileFor(ResourcePath);
    auto& loaded = LoadedDefaults();
    auto found = loaded.find(file);
    if (found != loaded.end()) return *found->second;
    std::string error;
    const auto text = detail::ReadTextFile(file, &error);
    auto catalog = std::make_unique<ProductCatalog>();
    if (!text) {
        Debug::LogError("[ProductCatalog] the default catalogue could not be read (" + file.string() + "): " + error);
    } else {
        *catalog = FromJson(*text);
    }
    // An unreadable file is stored too, as an empty catalogue, so the error is logged once and the
    // file is not tried again before a reset.
    return *loaded.emplace(file, std::move(catalog)).first->second;
}

// Destroys the loaded catalogues, so references from LoadDefault must not be used afterwards.
void ProductCatalog::ResetDefaultForTests() {
    LoadedDefaults().clear();
}

// The result points into allProducts and is invalidated when that vector reallocates. Null means
// the id is unknown.
const ProductCatalogItem* ProductCatalog::Find(const std::string& id) const {
    for (const auto& item : allProducts)
        if (item.id == id) return &item;
    return nullptr;
}

// Keeps catalogue order and one definition per id: rows a, b, a give a, b, with the type of the
// first a, the same row Find returns.
std::vector<ProductDefinition> ProductCatalog::Definitions() const {
    std::vector<ProductDefinition> definitions;
    definitions.reserve(allProducts.size());
    for (const auto& item : allProducts) {
        bool seen = false;
        for (const auto& d : definitions) seen = seen || d.id == item.id;
        if (!seen) definitions.push_back({item.id, item.type});
    }
    return definitions;
}

}  // namespace platform
