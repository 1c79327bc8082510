// Writing and reading a wide record: 150 fields of ints, floats, strings, bools and lists.
#include <benchmark/benchmark.h>

#include "platform/json/Json.h"
#include "platform/json/Record.h"

namespace {

// The 150 members are 60 ints, 30 floats, 30 strings, 20 bools and 10 lists. Their initial values
// are the benchmark data, so changing one changes the text that all three benchmarks work on.
struct Wide {
    // The ints run from one digit to the eleven characters of -2147483647, one above the int32_t
    // minimum, so short and long numbers and both signs are covered.
    int32_t i00 = 100000, i01 = 7, i02 = -2147483647, i03 = 0, i04 = 1, i05 = 42;
    int32_t i06 = 1, i07 = 100000, i08 = 0, i09 = 42, i10 = -3, i11 = 0;
    int32_t i12 = 1, i13 = -2147483647, i14 = -2147483647, i15 = 1, i16 = -3, i17 = 1;
    int32_t i18 = 42, i19 = -2147483647, i20 = 0, i21 = 1, i22 = -3, i23 = 0;
    int32_t i24 = -2147483647, i25 = 0, i26 = -3, i27 = 0, i28 = 42, i29 = 7;
    int32_t i30 = 250, i31 = -2147483647, i32 = 7, i33 = 42, i34 = 1, i35 = 250;
    int32_t i36 = 42, i37 = 7, i38 = 1, i39 = -3, i40 = 100000, i41 = 1;
    int32_t i42 = 42, i43 = 1, i44 = 0, i45 = -3, i46 = 123456789, i47 = 42;
    int32_t i48 = -2147483647, i49 = 100000, i50 = 123456789, i51 = 123456789, i52 = 100000, i53 = 250;
    int32_t i54 = -3, i55 = 7, i56 = -3, i57 = 1, i58 = 250, i59 = 42;
    // 0.1f, 3.14159f, 12345.678f and 1e-7f have no exact binary form, while -2.5f and 1.0f do, so
    // number formatting meets both kinds.
    float f00 = -2.5f, f01 = 3.14159f, f02 = 12345.678f, f03 = -2.5f, f04 = 3.14159f;
    float f05 = 1e-7f, f06 = 0.1f, f07 = 0.1f, f08 = 1e-7f, f09 = -2.5f;
    float f10 = 1.0f, f11 = 0.0f, f12 = 3.14159f, f13 = 1.0f, f14 = -2.5f;
    float f15 = -2.5f, f16 = 0.1f, f17 = 12345.678f, f18 = 0.1f, f19 = 0.0f;
    float f20 = 1e-7f, f21 = 1e-7f, f22 = 0.0f, f23 = 0.0f, f24 = 3.14159f;
    float f25 = 3.14159f, f26 = 12345.678f, f27 = 3.14159f, f28 = 1e-7f, f29 = -2.5f;
    // Quotes, tabs and newlines must be escaped in JSON, and the accented letter lies outside
    // ASCII; the plain words and timestamps need neither treatment.
    std::string s00 = "a \"quoted\" word", s01 = "tab\tnewline\n", s02 = "caf\u00e9";
    std::string s03 = "", s04 = "tab\tnewline\n", s05 = "";
    std::string s06 = "Daily Reward", s07 = "caf\u00e9", s08 = "2024-05-01T10:00:00Z";
    std::string s09 = "2024-05-01T10:00:00Z", s10 = "", s11 = "";
    std::string s12 = "2024-05-01T10:00:00Z", s13 = "2024-05-01T10:00:00Z", s14 = "Daily Reward";
    std::string s15 = "2024-05-01T10:00:00Z", s16 = "a \"quoted\" word", s17 = "2024-05-01T10:00:00Z";
    std::string s18 = "tab\tnewline\n", s19 = "caf\u00e9", s20 = "Daily Reward";
    std::string s21 = "2024-05-01T10:00:00Z", s22 = "caf\u00e9", s23 = "2024-05-01T10:00:00Z";
    std::string s24 = "Daily Reward", s25 = "", s26 = "caf\u00e9";
    std::string s27 = "Daily Reward", s28 = "level", s29 = "a \"quoted\" word";
    bool b00 = true, b01 = false, b02 = true, b03 = true, b04 = false, b05 = true, b06 = true;
    bool b07 = false, b08 = false, b09 = false, b10 = true, b11 = true, b12 = false, b13 = false;
    bool b14 = false, b15 = true, b16 = false, b17 = false, b18 = false, b19 = false;
    // List lengths run from none (li1, ls1) to eight (li4).
    std::vector<int32_t> li0{1, 2, 3, 4, 5}, li1{}, li2{-1, 100000}, li3{7}, li4{9, 9, 9, 9, 9, 9, 9, 9};
    std::vector<std::string> ls0{"a", "bb"}, ls1{}, ls2{"shop", "spin", "quest"}, ls3{"x"}, ls4{""};
};
// Names each member of Wide in declaration order. A field added to the struct has to be added here
// too, or the list no longer matches it.
PLATFORM_RECORD(Wide, i00, i01, i02, i03, i04, i05, i06, i07, i08, i09, i10, i11, i12, i13, i14, i15, i16,
                i17, i18, i19, i20, i21, i22, i23, i24, i25, i26, i27, i28, i29, i30, i31, i32, i33, i34, i35,
                i36, i37, i38, i39, i40, i41, i42, i43, i44, i45, i46, i47, i48, i49, i50, i51, i52, i53, i54,
                i55, i56, i57, i58, i59, f00, f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13,
                f14, f15, f16, f17, f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, s00, s01, s02,
                s03, s04, s05, s06, s07, s08, s09, s10, s11, s12, s13, s14, s15, s16, s17, s18, s19, s20, s21,
                s22, s23, s24, s25, s26, s27, s28, s29, b00, b01, b02, b03, b04, b05, b06, b07, b08, b09, b10,
                b11, b12, b13, b14, b15, b16, b17, b18, b19, li0, li1, li2, li3, li4, ls0, ls1, ls2, ls3, ls4)

void BM_RecordToJson(benchmark::State& state) {
    // Built once before the loop, so filling its strings and lists is not timed.
    const Wide record;
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = platform::JsonUtility::ToJson(record, state.range(0) != 0);
        // Adds up the real output length, since the argument can change how long the text is.
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    // The sum already covers every iteration, so it is not multiplied by the count as in the two
    // reading benchmarks.
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_RecordToJson)->ArgName("pretty")->Arg(0)->Arg(1);

void BM_RecordFromJson(benchmark::State& state) {
    // The input is the writer's own output for a default record, made outside the timed loop.
    const std::string text = platform::JsonUtility::ToJson(Wide{});
    for (auto _ : state) {
        // A new record each pass: its strings and lists are also released inside the timed loop.
        Wide record = platform::JsonUtility::FromJson<Wide>(text);
        benchmark::DoNotOptimize(record);
    }
    // Each pass reads the same text, so the total is a product: 1,000 passes over 4,000 bytes
    // would give 4,000,000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RecordFromJson);

// The same text parsed into a document, for comparison.
void BM_DocumentParse(benchmark::State& state) {
    // Built exactly as in BM_RecordFromJson, so the two byte rates can be compared directly.
    const std::string text = platform::JsonUtility::ToJson(Wide{});
    for (auto _ : state) {
        // Stops at the parsed document; no Wide is filled from it.
        auto document = platform::TryParseJson(text);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DocumentParse);

}  // namespace
