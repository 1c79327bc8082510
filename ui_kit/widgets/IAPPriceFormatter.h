#pragma once
// Price labels. The fonts of the labels do not hold every currency glyph, so every price text goes
// through here: the store's localized text is kept when the label's font (with its fallbacks) can
// draw its symbol, else the price is rebuilt from the number and a table symbol the font can draw,
// or the ISO code. Odd input never fails: no price data gives the empty text and a text without a
// number is shown as the store gave it.
#include <string>
#include <string_view>

#include "ui_kit/widgets/IAPPriceMetadata.h"

namespace platform {
class Text;
struct StoreProduct;
}  // namespace platform

class IAPPriceFormatter {
  public:
    // Switches the diagnostic trace of every formatted price.
    static inline bool LogEnabled = false;
    static constexpr std::string_view LogTag = "[IAPPrice]";
    // A digit, then any run of digits, white space, right single quotation marks (U+2019, the
    // Swiss group separator), dots and commas.
    static constexpr std::string_view PriceNumberPattern = "\\d[\\d\\s\u2019.,]*";

    // The text for the label; metadata and label may be null.
    static std::string Format(const IAPPriceMetadata* metadata, const platform::Text* targetText);
    // The same for a fetched store product: a product the store gave no price data for counts as
    // no metadata (the empty text).
    static std::string Format(const platform::StoreProduct& product, const platform::Text* targetText);
    // As Format without the trace; `branch` names the path taken.
    static std::string Build(const IAPPriceMetadata* metadata, const platform::Text* targetText,
                             std::string& branch);
    // The table's symbol for the code when the label can draw it, else the fallback.
    static std::string ResolveSymbol(std::string_view iso, const platform::Text* targetText,
                                     std::string_view fallback);
    static bool IsSymbolBeforeNumber(std::string_view iso);
    static std::string Join(std::string_view symbol, std::string_view number, bool symbolFirst);
    // True when the label, its font or the symbol is missing or empty; otherwise whether the
    // label's font, searching its fallbacks and adding glyphs on demand, has every character.
    static bool CanRender(const platform::Text* targetText, std::string_view symbol);
    static void Trace(const IAPPriceMetadata* metadata, const platform::Text* targetText, std::string_view branch,
                      std::string_view result);

    // The table symbol of an ISO code (case ignored), or null when the table has none.
    static const std::string* FindSymbol(std::string_view iso);
    static bool IsSymbolAfterNumber(std::string_view iso);
};
