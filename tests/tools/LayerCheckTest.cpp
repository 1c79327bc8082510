/*
 * Drives the include-layer checker over a small source tree on disk and reads its report as text.
 * The fixture writes the tree; Run parses a map and a debt list, hands both to Check and returns
 * the report. A case adds or removes a file, runs again and searches the joined problems for the
 * expected message. Allowances and debt lines are tested both ways: they excuse a matching
 * include, and are reported once that include is gone. The last case tests the map parser by
 * itself.
 */
#include "LayerCheck.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;
using layer_check::Check;
using layer_check::ParseDebt;
using layer_check::ParseMap;

namespace {

constexpr char Map[] = R"(
1 base: base/**
2 mid: mid mid/a/** mid/b/**
3 top: top/**
allow top/x.cpp -> top/y.h  # not upward, so never made
)";

// A small tree written to a temporary folder and removed with the fixture.
class LayerCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and case name keep parallel runs out of each other's folder; remove_all then
        // clears what an earlier run may have left under the same name.
        root_ = fs::temp_directory_path() / ("layer_check_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        Write("base/Base.h", "#pragma once\n");
        Write("mid/Mid.h", "#include \"base/Base.h\"\n");
        Write("mid/a/A.cpp", "#include \"mid/Mid.h\"\n#include <vector>\n");
        Write("mid/b/B.cpp", "#include \"B.h\"\n");  // resolved beside the file
        // Makes mid/b depend on mid/a, so that one added include the other way is enough to close
        // a cycle.
        Write("mid/b/B.h", "#include \"mid/a/A.h\"\n");
        Write("mid/a/A.h", "#pragma once\n");
        Write("top/Top.cpp", "#include \"mid/b/B.h\"\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        // The temporary stream closes at the end of the statement, so the text is written out
        // before a check reads it.
        std::ofstream(root_ / rel) << text;
    }
    layer_check::Report Run(const std::string& map = Map, const std::string& debtText = "") {
        std::vector<std::string> errors;
        const auto debt = ParseDebt(debtText, errors);
        EXPECT_TRUE(errors.empty());
        return Check(root_, ParseMap(map), debt);
    }

    fs::path root_;
};

std::string Joined(const layer_check::Report& report) {
    std::string all;
    for (const auto& p : report.problems) all += p + "\n";
    return all;
}

}  // namespace

TEST_F(LayerCheckTest, CleanTreePassesWhenTheAllowListIsTrue) {
    const auto report = Run(R"(
1 base: base/**
2 mid: mid mid/a/** mid/b/**
3 top: top/**
)");
    EXPECT_TRUE(report.Clean()) << Joined(report);
}

TEST_F(LayerCheckTest, ReportsEachFaultNamingFileAndInclude) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"upward", "base/Up.cpp", "// x\n#include \"top/Top.h\"\n",
         "base/Up.cpp:2: includes \"top/Top.h\" (layer 3 top) from layer 1 base"},
        {"unplaced folder", "extra/E.cpp", "#include \"base/Base.h\"\n",
         "extra/: the layer map places no layer for this folder"},
        {"plain entry covers only its own files", "mid/c/C.cpp", "\n",
         "mid/c/: the layer map places no layer for this folder"},
        {"cycle in a layer", "mid/a/Back.cpp", "#include \"mid/b/B.h\"\n",
         "mid/a/Back.cpp:1: includes \"mid/b/B.h\", closing an include cycle between mid/a and mid/b (layer 2 mid)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("top/Top.h", "#pragma once\n");
        Write(c.file, c.text);
        const auto report = Run(R"(
1 base: base/**
2 mid: mid mid/a/** mid/b/**
3 top: top/**
)");
        EXPECT_NE(Joined(report).find(c.expected), std::string::npos) << Joined(report);
        // Removed so that this fault does not carry into the next pass.
        fs::remove(root_ / c.file);
    }
}

TEST_F(LayerCheckTest, ExceptionsExcuseOnlyWhatTheyNameAndGoStaleWhenPaid) {
    Write("top/Top.h", "#pragma once\n");
    Write("base/Up.cpp", "#include \"top/Top.h\"\n");
    const std::string map = "1 base: base/**\n2 mid: mid mid/a/** mid/b/**\n3 top: top/**\n";

    EXPECT_TRUE(Run(map, "base/Up.cpp -> top/Top.h\n").Clean());
    EXPECT_TRUE(Run(map + "allow base/Up.cpp -> top/Top.h  # the test's reason\n").Clean());

    // A reasonless allowance is refused, and the include it names stays a fault.
    const auto reasonless = Run(map + "allow base/Up.cpp -> top/Top.h\n");
    EXPECT_NE(Joined(reasonless).find("gives no reason"), std::string::npos) << Joined(reasonless);

    // With the include gone, the allowance and the debt line are both out of date, and each gets
    // its own message.
    fs::remove(root_ / "base/Up.cpp");
    const auto paid = Run(map + "allow base/Up.cpp -> top/Top.h  # why\n", "base/Up.cpp -> top/Top.h\n");
    EXPECT_NE(Joined(paid).find("allowed include no longer made: base/Up.cpp -> top/Top.h"), std::string::npos);
    EXPECT_NE(Joined(paid).find("debt paid, remove its line: base/Up.cpp -> top/Top.h"), std::string::npos);
}

TEST(LayerMapTest, DeepestEntryPlacesAFileAndBadLinesAreReported) {
    const auto map = ParseMap("1 a: x/**\n2 b: x/y/**\n3 c: x/y/z\nnonsense\n");
    ASSERT_NE(map.UnitOf("x/y/z/f.cpp"), nullptr);
    EXPECT_EQ(map.UnitOf("x/y/z/f.cpp")->layer, 3);
    EXPECT_EQ(map.UnitOf("x/y/z/w/f.cpp")->layer, 2);
    EXPECT_EQ(map.UnitOf("x/f.cpp")->layer, 1);
    EXPECT_EQ(map.UnitOf("q/f.cpp"), nullptr);
    ASSERT_EQ(map.errors.size(), 1u);
    EXPECT_NE(map.errors[0].find("line 4"), std::string::npos);
}
