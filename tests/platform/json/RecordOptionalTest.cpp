// Optional record fields: a missing key, a null and a value that does not fit read apart from a
// present value (an empty list above all), and what the writer makes of each.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/json/RecordOptional.h"

using namespace platform;

namespace optional_records {

struct Inner {
    int32_t count = 0;
};
PLATFORM_RECORD(Inner, count)

struct Holder {
    int32_t stage = 0;
    std::optional<std::vector<int32_t>> list;
    std::optional<int32_t> number;
    std::optional<std::string> text;
    std::optional<Inner> inner;
};
PLATFORM_RECORD(Holder, stage, list, number, text, inner)

}  // namespace optional_records

using optional_records::Holder;

TEST(JsonRecordOptional, ReadsMissingNullMisfitAndValuesApart) {
    struct Case {
        const char* text;
        std::optional<std::vector<int32_t>> list;
        std::optional<int32_t> number;
        std::optional<std::string> text_;
        bool hasInner;
        const char* misfit;  // the checked read's path, "" when every value fit
    };
    using L = std::vector<int32_t>;
    const Case cases[] = {
        {R"({"stage":1})", std::nullopt, std::nullopt, std::nullopt, false, ""},
        {R"({"list":null,"number":null,"text":null,"inner":null})", std::nullopt, std::nullopt, std::nullopt, false,
         ""},
        {R"({"list":[],"number":0,"text":"","inner":{}})", L{}, 0, std::string(), true, ""},
        {R"({"list":[3,1],"number":-7,"text":"x","inner":{"count":2}})", L{3, 1}, -7, std::string("x"), true, ""},
        // A value of the wrong kind is no value: the field stays missing.
        {R"({"list":"x"})", std::nullopt, std::nullopt, std::nullopt, false, "/list"},
        {R"({"number":"5"})", std::nullopt, std::nullopt, std::nullopt, false, "/number"},
        {R"({"number":99999999999})", std::nullopt, std::nullopt, std::nullopt, false, "/number"},
        {R"({"text":4})", std::nullopt, std::nullopt, std::nullopt, false, "/text"},
        {R"({"inner":[1]})", std::nullopt, std::nullopt, std::nullopt, false, "/inner"},
        // A list that fits as a list is present, whatever its elements (they read as a plain list's).
        {R"({"list":[1,"x",2]})", L{1, 0, 2}, std::nullopt, std::nullopt, false, "/list/1"},
    };
    for (const Case& c : cases) {
        Holder holder;
        const RecordReadCheck check = JsonUtility::FromJsonOverwriteChecked(c.text, holder);
        EXPECT_EQ(holder.list, c.list) << c.text;
        EXPECT_EQ(holder.number, c.number) << c.text;
        EXPECT_EQ(holder.text, c.text_) << c.text;
        EXPECT_EQ(holder.inner.has_value(), c.hasInner) << c.text;
        EXPECT_EQ(check.misfit, c.misfit) << c.text;
    }
}

TEST(JsonRecordOptional, OverwriteKeepsAPresentValueUnlessNullOrAValueReplacesIt) {
    Holder holder;
    holder.list = std::vector<int32_t>{4};
    holder.number = 9;
    JsonUtility::FromJsonOverwrite(R"({"list":"x","number":null})", holder);
    EXPECT_EQ(holder.list, (std::vector<int32_t>{4})) << "a misfit keeps what the field held";
    EXPECT_FALSE(holder.number.has_value()) << "null clears";
    JsonUtility::FromJsonOverwrite(R"({"stage":2})", holder);
    EXPECT_EQ(holder.list, (std::vector<int32_t>{4})) << "a missing key keeps it";
    JsonUtility::FromJsonOverwrite(R"({"inner":{"count":5}})", holder);
    ASSERT_TRUE(holder.inner.has_value());
    EXPECT_EQ(holder.inner->count, 5);
}

// The writer has no text for "missing": it writes the type's default, which reads back present.
TEST(JsonRecordOptional, MissingIsWrittenAsTheDefaultValueAndValuesRoundTrip) {
    Holder empty;
    const std::string text = JsonUtility::ToJson(empty);
    EXPECT_EQ(text, R"({"stage":0,"list":[],"number":0,"text":"","inner":{"count":0}})");
    const Holder back = JsonUtility::FromJson<Holder>(text);
    EXPECT_EQ(back.list, std::vector<int32_t>{});

    Holder full;
    full.list = std::vector<int32_t>{0, 1};
    full.number = 3;
    full.text = "a";
    full.inner = optional_records::Inner{7};
    EXPECT_EQ(JsonUtility::ToJson(JsonUtility::FromJson<Holder>(JsonUtility::ToJson(full))), JsonUtility::ToJson(full));

    // The text cache tells a missing list from an empty one (both write "[]"), and a change in
    // either direction is written afresh.
    RecordTextCache cache;
    Holder changing;
    EXPECT_EQ(JsonUtility::ToJson(changing, cache), text);
    changing.list = std::vector<int32_t>{5};
    EXPECT_EQ(JsonUtility::ToJson(changing, cache), JsonUtility::ToJson(changing));
    changing.list.reset();
    EXPECT_EQ(JsonUtility::ToJson(changing, cache), text);
}
