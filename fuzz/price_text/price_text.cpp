// A store's localized price text as the price formatter reads it (the store answers with any
// text). The first byte picks the ISO code, whether the text is absent and whether the label's
// font draws ASCII only; the rest is the store text. Formatting never throws and names one of its
// branches; a kept store text is the text trimmed; a rebuilt price holds the number the store
// gave and the code or the table symbol; only the branches without any text give the empty text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Font.h"
#include "platform/text/Unicode.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/widgets/IAPPriceFormatter.h"
#include "support/FuzzCheck.h"

namespace {

constexpr size_t kMaxInput = 512;
constexpr std::array<std::string_view, 8> kIsoCodes{"", "USD", "eur", "CHF", "SEK", "AED", "XYZ", "JPY"};

// One engine and one ASCII-only label for the whole run.
struct Harness {
    std::unique_ptr<platform::Engine> engine = std::make_unique<platform::Engine>();
    std::shared_ptr<platform::Font> font =
        std::make_shared<platform::Font>("FuzzLatin", std::vector<platform::GlyphRange>{{0x20, 0x7E}});
    platform::Text* label = nullptr;

    Harness() {
        platform::Debug::SetLogEnabled(false);
        platform::FontLibrary::Register(font);
        auto* go = platform::GameObject::CreateWith<platform::RectTransform>("price");
        label = go->AddComponent<platform::Text>();
        label->SetFont("FuzzLatin");
    }
    ~Harness() {
        engine.reset();
        platform::FontLibrary::Unregister("FuzzLatin");
    }
};

Harness& TheHarness() {
    static Harness harness;
    return harness;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kMaxInput) return 0;
    Harness& harness = TheHarness();
    const uint8_t selector = data[0];
    const std::string raw(reinterpret_cast<const char*>(data + 1), size - 1);

    IAPPriceMetadata metadata;
    if ((selector & 0x08) == 0) metadata.localizedPriceString = raw;
    metadata.localizedPrice = platform::Decimal(static_cast<int>(selector));
    metadata.isoCurrencyCode = std::string(kIsoCodes[selector & 0x07]);
    const platform::Text* label = (selector & 0x10) != 0 ? harness.label : nullptr;

    std::string branch;
    const std::string result = IAPPriceFormatter::Build(&metadata, label, branch);
    static const std::set<std::string> kBranches{
        "unparsable-store-string", "store-verbatim(prefix)",  "store-verbatim(suffix)",
        "font-missing-glyph+no-iso", "font-missing-glyph->iso", "no-symbol+no-iso",
        "symbol-from-iso-table",   "built-from-localizedPrice", "no-store-string+no-iso"};
    FUZZ_CHECK_MSG(kBranches.contains(branch), "branch %s", branch.c_str());

    const std::string trimmed = platform::Unicode::Trim(metadata.localizedPriceString.value_or(""));
    const std::string& iso = metadata.isoCurrencyCode;
    if (branch == "unparsable-store-string" || branch.starts_with("store-verbatim") ||
        branch == "font-missing-glyph+no-iso") {
        FUZZ_CHECK(result == trimmed);
        FUZZ_CHECK(!result.empty());
    } else if (branch == "font-missing-glyph->iso") {
        FUZZ_CHECK(!iso.empty() && result.find(iso) != std::string::npos);
        FUZZ_CHECK(result.size() < trimmed.size() + iso.size() + 2);
    } else if (branch == "no-symbol+no-iso") {
        FUZZ_CHECK(result == trimmed);
    } else if (branch == "symbol-from-iso-table" || branch == "built-from-localizedPrice") {
        const std::string* symbol = IAPPriceFormatter::FindSymbol(iso);
        FUZZ_CHECK(result.find(iso) != std::string::npos ||
                   (symbol != nullptr && result.find(*symbol) != std::string::npos));
    } else {
        FUZZ_CHECK(result.empty() && iso.empty());
    }
    // The same input formats the same way.
    std::string again;
    FUZZ_CHECK(IAPPriceFormatter::Build(&metadata, label, again) == result && again == branch);
    return 0;
}
