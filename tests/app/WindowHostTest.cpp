// The host's window options run as a player would run them: a screenshot drawn off-screen, the
// combinations refused before anything runs, and the one-line failures without a display or font.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"

namespace {

using host_test::RunResult;

// A tanglory command line with its output and error. The system's GL driver keeps allocations to
// the process's end, so leak checking is off for these runs.
RunResult RunTanglory(const std::string& args, const std::string& env = "", int timeoutSeconds = 120) {
    return host_test::RunCommand("env " + env + " ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 " +
                                     host_test::Host() + " " + args,
                                 timeoutSeconds);
}

// The host could not open a window here (no display, or no GL it can use).
bool NoWindowHere(const RunResult& run) {
    return run.exitCode == 1 && (run.out.find("no display to open a window on") != std::string::npos ||
                                 run.out.find("cannot open a window") != std::string::npos ||
                                 run.out.find("cannot make an OpenGL") != std::string::npos);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

uint32_t BigEndian32(const std::string& bytes, size_t at) {
    return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
           (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
}

uint32_t Crc32(const std::string& bytes, size_t at, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = at; i < at + length; ++i) {
        crc ^= uint8_t(bytes[i]);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

struct PngInfo {
    bool valid = false;
    std::string why;
    uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = 0;
};

// The file's structure as a PNG reader checks it: the signature, chunks whose checksums hold, the
// header first, image data, and the end chunk last.
PngInfo ReadPng(const std::filesystem::path& file) {
    PngInfo info;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 8 || bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) {
        info.why = "no PNG signature";
        return info;
    }
    bool sawData = false;
    for (size_t at = 8; at + 12 <= bytes.size();) {
        const uint32_t length = BigEndian32(bytes, at);
        if (at + 12 + length > bytes.size()) {
            info.why = "a chunk runs past the end";
            return info;
        }
        const std::string type = bytes.substr(at + 4, 4);
        if (Crc32(bytes, at + 4, 4 + length) != BigEndian32(bytes, at + 8 + length)) {
            info.why = "the checksum of " + type + " is wrong";
            return info;
        }
        if (at == 8) {
            if (type != "IHDR" || length != 13) {
                info.why = "the header is not first";
                return info;
            }
            info.width = BigEndian32(bytes, at + 8);
            info.height = BigEndian32(bytes, at + 12);
            info.bitDepth = uint8_t(bytes[at + 16]);
            info.colourType = uint8_t(bytes[at + 17]);
        }
        if (type == "IDAT") sawData = true;
        at += 12 + length;
        if (type == "IEND") {
            info.valid = sawData && at == bytes.size();
            if (!info.valid) info.why = sawData ? "bytes after the end chunk" : "no image data";
            return info;
        }
    }
    info.why = "no end chunk";
    return info;
}

TEST(HostWindow, AScreenshotIsAPngOfTheSizeAsked) {
    test::TempDir dir;
    const auto data = dir.path() / "save", shot = dir.path() / "shot.png";
    const RunResult run =
        RunTanglory("boot --data-dir " + data.string() + " --log-level off --frames 20 --size 144x256 " +
                    "--screenshot " + shot.string());
    if (NoWindowHere(run)) GTEST_SKIP() << "no window can be opened here: " << run.out;
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("screenshot: " + shot.string()), std::string::npos) << run.out;
    const PngInfo png = ReadPng(shot);
    ASSERT_TRUE(png.valid) << png.why;
    EXPECT_EQ(png.width, 144u);
    EXPECT_EQ(png.height, 256u);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, 6) << "RGBA";
    EXPECT_FALSE(std::filesystem::exists(shot.string() + ".part")) << "no half file is left";
    EXPECT_TRUE(std::filesystem::exists(data / "device.db")) << "the game ran";
}

// Window options that cannot go together, or say nothing without a window, are refused before
// the save is touched or a window opens.
TEST(HostWindow, BadWindowOptionsExitWithTwo) {
    test::TempDir dir;
    const auto data = dir.path() / "save", shot = dir.path() / "shot.png";
    const std::string file = (dir.path() / "file").string();
    std::ofstream(file) << "x";
    struct Case {
        std::string args;
        std::string says;
    };
    const Case cases[] = {
        {"--screenshot " + shot.string(), "--screenshot: needs --frames N or --seconds S"},
        {"--screenshot " + shot.string() + " --window --frames 1", "excludes"},
        {"--screenshot '' --frames 1", "--screenshot: the path must not be empty"},
        {"--screenshot " + (dir.path() / "none" / "shot.png").string() + " --frames 1", "is not there"},
        {"--screenshot " + dir.path().string() + " --frames 1", "is a folder, not a file"},
        {"--screenshot " + file + "/shot.png --frames 1", file + " is not a folder"},
        {"--screenshot " + shot.string() + " --frames 1 --size 10x10", "--size: must be WxH"},
        {"--screenshot " + shot.string() + " --frames 1 --size 720", "--size: must be WxH"},
        {"--screenshot " + shot.string() + " --frames 1 --size 720x1280x3", "--size: must be WxH"},
        {"--screenshot " + shot.string() + " --frames 1 --font ''", "--font: the path must not be empty"},
        {"--size 720x1280 --frames 1", "--size: needs --window or --screenshot"},
        {"--font /usr/share/fonts/x.ttf --frames 1", "--font: needs --window or --screenshot"},
        {"--auto --frames 1", "--auto"},
        {"--safe-area top=90 --frames 1", "--safe-area: needs --window or --screenshot"},
        {"--screenshot " + shot.string() + " --frames 1 --safe-area top=-4", "--safe-area: must be KEY=PIXELS"},
        {"--screenshot " + shot.string() + " --frames 1 --safe-area notch=90", "--safe-area: must be KEY=PIXELS"},
        {"--screenshot " + shot.string() + " --frames 1 --safe-area top=9,top=9", "--safe-area: must be KEY=PIXELS"},
        {"--screenshot " + shot.string() + " --frames 1 --safe-area top=200,bottom=200",
         "--safe-area: the bands may take at most a quarter"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunTanglory("--data-dir " + data.string() + " " + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
        EXPECT_FALSE(std::filesystem::exists(data)) << c.args;
        EXPECT_FALSE(std::filesystem::exists(shot)) << c.args;
    }
}

// A font that is not there ends the run with one line naming it and exit 1, before the save is
// touched.
TEST(HostWindow, AMissingFontIsOneLineAndExitOne) {
    test::TempDir dir;
    const auto data = dir.path() / "save", shot = dir.path() / "shot.png";
    const std::string font = (dir.path() / "no-such-font.ttf").string();
    const RunResult run = RunTanglory("--data-dir " + data.string() + " --frames 1 --screenshot " +
                                      shot.string() + " --font " + font);
    if (NoWindowHere(run)) GTEST_SKIP() << "no window can be opened here: " << run.out;
    EXPECT_EQ(run.exitCode, 1) << run.out;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_EQ(lines[0].rfind("tanglory: ", 0), 0u) << run.out;
    EXPECT_NE(lines[0].find(font), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(shot));
    EXPECT_FALSE(std::filesystem::exists(data));
}

// With no display and no video driver asked for, the window and the screenshot both end with one
// line and exit 1, never a crash or a window nobody sees, and the save is not touched.
TEST(HostWindow, NoDisplayIsOneLineAndExitOne) {
    test::TempDir dir;
    const auto data = dir.path() / "save", shot = dir.path() / "shot.png";
    for (const std::string& ask : {"--screenshot " + shot.string(), std::string("--window")}) {
        const RunResult run = RunTanglory("--data-dir " + data.string() + " --frames 1 " + ask,
                                          "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
        EXPECT_EQ(run.exitCode, 1) << ask << "\n" << run.out;
        const auto lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 1u) << ask << "\n" << run.out;
        EXPECT_EQ(lines[0].rfind("tanglory: no display to open a window on", 0), 0u) << run.out;
        EXPECT_FALSE(std::filesystem::exists(shot)) << ask;
        EXPECT_FALSE(std::filesystem::exists(data)) << ask;
    }
}

}  // namespace
