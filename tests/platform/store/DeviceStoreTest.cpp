/*
 * Drives DeviceStore through its calls and then checks what reached the disk, often by reading the
 * same SQLite file through a connection of the test's own. A typical test sets values, flushes,
 * drops the store, opens another on the same directory and compares. Changes stay in memory until
 * a flush, so a test has to flush or destroy the store before it judges the file. Helpers bring
 * about the hard cases: a file system that reports a full disk, a frozen clock for names with a
 * time in them, and rows inserted by SQL that the store cannot read.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/engine/Debug.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DeviceClock.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Gives each test a directory of its own and removes it with all that the test left there. A store
// in a local variable is destroyed at the end of the test body, before TearDown runs, so the flush
// in its destructor still finds the directory.
class DeviceStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/devicestore-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr) << std::strerror(errno);
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error_code, a removal that fails does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Opens with the default options, under which other connections, such as the one in Sql, can
    // read the file while the store is open.
    std::unique_ptr<DeviceStore> OpenStore() {
        std::string error;
        auto store = DeviceStore::Open(dir_, &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    fs::path DbPath() const { return dir_ / "device.db"; }

    // Runs SQL on the file through a connection of its own and answers each row as
    // "col|col|...", the way the sqlite3 tool shows it.
    std::vector<std::string> Sql(const std::string& sql) const { return Sql(sql, DbPath()); }
    // Each call opens and closes its own connection, so it sees what has been committed to the
    // file and its journal but none of the store's pending changes. A null value is shown as the
    // word NULL.
    static std::vector<std::string> Sql(const std::string& sql, const fs::path& file) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        std::vector<std::string> rows;
        char* message = nullptr;
        // sqlite3_exec takes a plain function pointer, so the lambda cannot capture anything and
        // gets the vector through the void pointer. An answer other than 0 would abort the query.
        auto collect = [](void* out, int columns, char** text, char**) {
            std::string row;
            for (int i = 0; i < columns; ++i) row += (i ? "|" : "") + std::string(text[i] ? text[i] : "NULL");
            static_cast<std::vector<std::string>*>(out)->push_back(row);
            return 0;
        };
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), collect, &rows, &message), SQLITE_OK)
            << (message ? message : "");
        // The message was allocated by SQLite and has to go back to it; after a success it is
        // null, which sqlite3_free accepts.
        sqlite3_free(message);
        sqlite3_close(db);
        return rows;
    }

    fs::path dir_;
};

// Reads the bytes as they are, NULs included, so that a damaged database can be compared whole.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The old contents are dropped first, so a short text written over a longer file leaves no tail.
// The stream is closed on return, before the store or a test reads the file.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Compares bytes because == takes -0.0f and 0.0f for equal.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// What each getter answers for one key after a sequence of writes; nullopt means
// the getter's default.
struct TypeCase {
    std::string key;
    // Does the writes for the key it is given. The last write decides the type: "float then int"
    // must read as an int only.
    std::function<void(DeviceStore&, const std::string&)> write;
    std::optional<int32_t> asInt;
    std::optional<float> asFloat;
    std::optional<std::string> asString;
};

}  // namespace

// A key has one type at a time, and a getter of another type answers the caller's default without
// converting: the string "42" and the float 3.0 both read as -99 through GetInt here. The checks
// run on the values in memory and again after a reopen, because the type has to survive the trip
// through the file.
TEST_F(DeviceStoreTest, ReadsOfAnotherTypeAnswerTheDefault) {
    const std::vector<TypeCase> cases = {
        {"int", [](DeviceStore& s, const std::string& k) { s.SetInt(k, 7); }, 7, {}, {}},
        {"int zero", [](DeviceStore& s, const std::string& k) { s.SetInt(k, 0); }, 0, {}, {}},
        {"float", [](DeviceStore& s, const std::string& k) { s.SetFloat(k, 2.5f); }, {}, 2.5f, {}},
        {"float whole", [](DeviceStore& s, const std::string& k) { s.SetFloat(k, 3.0f); }, {}, 3.0f, {}},
        {"string", [](DeviceStore& s, const std::string& k) { s.SetString(k, "hi"); }, {}, {}, "hi"},
        {"numeric string", [](DeviceStore& s, const std::string& k) { s.SetString(k, "42"); }, {}, {}, "42"},
        {"empty string", [](DeviceStore& s, const std::string& k) { s.SetString(k, ""); }, {}, {}, ""},
        {"int then string",
         [](DeviceStore& s, const std::string& k) {
             s.SetInt(k, 1);
             s.SetString(k, "x");
         },
         {},
         {},
         "x"},
        {"string then float",
         [](DeviceStore& s, const std::string& k) {
             s.SetString(k, "x");
             s.SetFloat(k, 1.0f);
         },
         {},
         1.0f,
         {}},
        {"float then int",
         [](DeviceStore& s, const std::string& k) {
             s.SetFloat(k, 1.0f);
             s.SetInt(k, 1);
         },
         1,
         {},
         {}},
    };
    auto check = [&](DeviceStore& store, const char* when) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key + " (" + when + ")");
            EXPECT_TRUE(store.HasKey(c.key));
            // No case stores -99, -9.5 or "def", so a default cannot pass for a stored value. The
            // cases that store 0 and "" show that such a value still counts as present.
            EXPECT_EQ(store.GetInt(c.key, -99), c.asInt.value_or(-99));
            EXPECT_EQ(store.GetFloat(c.key, -9.5f), c.asFloat.value_or(-9.5f));
            EXPECT_EQ(store.GetString(c.key, "def"), c.asString.value_or("def"));
        }
    };

    auto store = OpenStore();
    for (const auto& c : cases) c.write(*store, c.key);
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetString("missing"), "");
    check(*store, "in memory");
    store->Flush();
    store.reset();
    store = OpenStore();
    check(*store, "after reopen");
}

TEST_F(DeviceStoreTest, EdgeValuesAndKeysSurviveReopen) {
    // The length is given because a string made from the literal alone would stop at the NUL and
    // be just "a".
    const std::string withNul("a\0b", 3);
    const std::vector<std::pair<std::string, int32_t>> ints = {
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int max", std::numeric_limits<int32_t>::max()},
    };
    const std::vector<std::pair<std::string, float>> floats = {
        {"minus zero", -0.0f},
        {"inf", std::numeric_limits<float>::infinity()},
        {"minus inf", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"max", std::numeric_limits<float>::max()},
        {"denormal", std::numeric_limits<float>::denorm_min()},
        {"tenth", 0.1f},
    };
    // Keys and values have to travel as data and not as SQL text: the quoted key would end the
    // literal it was pasted into, and the keys with a NUL or with no characters at all must stay
    // keys of their own.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"", "empty key"},           {"ключ/ü", "ünïcødé ✓"},
        {withNul, "key with a NUL"}, {"'; DROP TABLE kv; --", "quoted"},
        {"nul value", withNul},      {"long", std::string(100000, 'z')},
    };

    auto store = OpenStore();
    // Start every float at +0 on disk, so the real values are rewrites of a
    // flushed entry (-0 must not pass for +0).
    for (const auto& [key, value] : floats) store->SetFloat(key, 0.0f);
    store->Flush();
    for (const auto& [key, value] : ints) store->SetInt(key, value);
    for (const auto& [key, value] : floats) store->SetFloat(key, value);
    for (const auto& [key, value] : strings) store->SetString(key, value);
    store->Flush();
    store.reset();

    store = OpenStore();
    for (const auto& [key, value] : ints) EXPECT_EQ(store->GetInt(key), value) << key;
    for (const auto& [key, value] : floats) {
        // The default is none of the listed values, so a key that was lost fails the comparison.
        const float read = store->GetFloat(key, 1.0f);
        // SQLite stores a NaN as NULL, so its bits do not survive; all that can be asked is that
        // some NaN comes back.
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(read)) << key;
        } else {
            EXPECT_TRUE(SameBits(read, value)) << key << ": " << read;
        }
    }
    for (const auto& [key, value] : strings) EXPECT_EQ(store->GetString(key, "def"), value) << key;
    EXPECT_FALSE(store->HasKey("a")) << "a key must not be cut at a NUL";
}

TEST_F(DeviceStoreTest, WritesAreVisibleAtOnceAndReachTheFileOnFlush) {
    // Neither directory exists yet, so Open has to make the whole path.
    const fs::path nested = dir_ / "a" / "b";
    auto store = DeviceStore::Open(nested);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Path(), nested / "device.db");
    store.reset();

    store = OpenStore();
    store->SetInt("i", 5);
    store->SetFloat("f", 1.5f);
    store->SetString("s", "text");
    EXPECT_EQ(store->GetInt("i"), 5);
    EXPECT_EQ(store->GetFloat("f"), 1.5f);
    EXPECT_EQ(store->GetString("s"), "text");
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"f", "i", "s"}));
    // The query has to work and find no rows, so opening the store must already have made the kv
    // table.
    EXPECT_TRUE(Sql("SELECT * FROM kv").empty()) << "nothing is written before a flush";

    store->Save();
    // typeof tells the storage class SQLite used, which has to fit the type name kept beside it:
    // 1.5 is a real, 5 an integer and "text" a text.
    EXPECT_EQ(Sql("SELECT key, type, typeof(value), value FROM kv ORDER BY key"),
              (std::vector<std::string>{"f|float|real|1.5", "i|int|integer|5", "s|string|text|text"}));
    // WAL mode is recorded in the database file, which is why another connection can see it. In
    // this mode a commit goes to device.db-wal first and is moved into device.db by a later
    // checkpoint.
    EXPECT_EQ(Sql("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

// Callers keep what they read (a key found absent) while the change stamp stays: every change of
// the contents moves it, a write of the value already held or a flush does not, and no other
// store ever answers the same stamp.
TEST_F(DeviceStoreTest, TheChangeStampMovesWithEveryChangeOfTheContents) {
    auto store = OpenStore();
    store->SetString("s", "a");
    store->SetInt("i", 1);
    uint64_t stamp = store->ChangeStamp();
    // The order of the entries matters: DeleteKey needs the "t" set by the second one,
    // KeepAsideIfNotText needs "i" to hold an int still, and DeleteAll, which empties the store,
    // has to come after them.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"SetString", [&] { store->SetString("s", "b"); }},
        {"SetString of a new key", [&] { store->SetString("t", "b"); }},
        {"SetInt", [&] { store->SetInt("i", 2); }},
        {"SetFloat", [&] { store->SetFloat("f", 0.5f); }},
        {"DeleteKey", [&] { store->DeleteKey("t"); }},
        {"KeepAside", [&] { store->KeepAside("kept_", "x"); }},
        {"KeepAsideIfNotText", [&] { store->KeepAsideIfNotText("i", "i_aside_"); }},
        {"DeleteAll", [&] { store->DeleteAll(); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        EXPECT_NE(store->ChangeStamp(), stamp) << name;
        // Each change is compared with the stamp left by the one before it, so one change that
        // fails to move the stamp is named on its own.
        stamp = store->ChangeStamp();
    }
    store->SetString("s", "c");
    stamp = store->ChangeStamp();
    store->SetString("s", "c");
    // Deleting a key that is not there leaves the contents alone, so it must not move the stamp
    // either.
    store->DeleteKey("absent");
    store->Flush();
    EXPECT_EQ(store->ChangeStamp(), stamp) << "nothing changed";

    auto other = DeviceStore::Open(dir_ / "other");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other->ChangeStamp(), store->ChangeStamp());
    EXPECT_NE(other->Serial(), store->Serial());
}

// A change counts as durable only once a flush that worked has written it: not while flushes are
// held, not after a failed one.
TEST_F(DeviceStoreTest, FlushedThroughTellsWhetherAChangeIsInTheFile) {
    auto store = OpenStore();
    // Nothing is pending right after opening, so the stamp of the loaded contents counts as
    // flushed without any flush.
    EXPECT_TRUE(store->FlushedThrough(store->ChangeStamp())) << "the contents as opened";
    store->SetInt("coins", 1);
    const uint64_t first = store->ChangeStamp();
    EXPECT_FALSE(store->FlushedThrough(first));

    store->HoldFlushes();
    store->Flush();
    EXPECT_FALSE(store->FlushedThrough(first)) << "a held flush writes nothing";
    // Ends the hold without a flush, so the change is still pending when the injected failure is
    // tried.
    store->ReleaseFlushes(false);
    store->FailFlushesForTesting("disk full");
    store->Flush();
    EXPECT_FALSE(store->FlushedThrough(first));
    store->FailFlushesForTesting("");
    store->Flush();
    EXPECT_TRUE(store->FlushedThrough(first));

    store->SetInt("coins", 2);
    // A newer change does not take back what was written: the first stamp stands for coins = 1,
    // which the file has, while the stamp of coins = 2 still waits.
    EXPECT_TRUE(store->FlushedThrough(first));
    EXPECT_FALSE(store->FlushedThrough(store->ChangeStamp()));
    store->KeepAside("kept_", "x");  // flushes by itself
    EXPECT_TRUE(store->FlushedThrough(store->ChangeStamp()));
}

// Saves of a record that spans a few pages, many times over: the journal is checkpointed on
// the way and never grows past its bound, and the last save is what the file holds.
TEST_F(DeviceStoreTest, TheJournalStaysBoundedAcrossManySaves) {
    // 16 MiB, or 16 * 1,048,576 = 16,777,216 bytes. The 6000 saves put 6000 * 10,000 = 60,000,000
    // bytes of record text through the journal, so it cannot keep within the bound without being
    // reused.
    constexpr std::uintmax_t kBound = 16u << 20;
    auto store = OpenStore();
    std::string record(10'000, 'r');
    std::uintmax_t largest = 0;
    for (int save = 0; save < 6000; ++save) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%07d", save);
        // Overwrites the first seven characters and leaves the length at 10,000. The last save,
        // number 5999, writes "0005999", which is what the query at the end looks for.
        record.replace(0, 7, prefix, 7);
        store->SetString("record", record);
        ASSERT_TRUE(store->Flush());
        std::error_code ec;
        // Keeps the peak, which the size at the end need not show. If the journal is missing,
        // file_size answers the largest uintmax_t, so the check of the bound fails then too.
        largest = std::max(largest, fs::file_size(DbPath().string() + "-wal", ec));
    }
    EXPECT_LE(largest, kBound) << "about 18,000 pages were written; a journal never checkpointed grows past 70 MB";
    EXPECT_EQ(Sql("SELECT substr(value, 1, 7) FROM kv WHERE key = 'record'"), std::vector<std::string>{"0005999"});
}

// What a killed process leaves is the files as the kernel holds them. Each finished flush must
// be whole in them at once, its last journal frame included: a copy of the files taken right
// after the flush, with the store still open, reads back that flush's state. Covered: the first
// commit of a journal, same-size rewrites of a record spanning pages, size changes, and several
// keys in one commit.
TEST_F(DeviceStoreTest, EveryFinishedFlushIsWholeInTheFilesAtOnce) {
    DeviceStore::Options exclusive;
    // An exclusive store refuses other connections, so the test cannot query the file in place and
    // works on a copy of the files.
    exclusive.exclusive = true;
    std::string error;
    auto store = DeviceStore::Open(dir_, &error, exclusive);
    ASSERT_NE(store, nullptr) << error;
    const fs::path copy = dir_ / "copy";
    std::string record(9'000, 'r');
    for (int save = 0; save < 24; ++save) {
        // Puts three digits 300 bytes further on each time, up to offset 23 * 300 = 6900, so
        // different pages change while the size stays the same. On saves 4, 9, 14 and 19 the
        // record also grows, the first time by 4 * 37 = 148 bytes.
        record.replace(static_cast<size_t>(save) * 300, 3, std::to_string(100 + save));
        if (save % 5 == 4) record.append(static_cast<size_t>(save) * 37, 'x');
        store->SetString("record", record);
        if (save % 3 == 0) store->SetInt("level", save);
        ASSERT_TRUE(store->Flush());

        fs::remove_all(copy);
        fs::create_directories(copy);
        // The journal has to come along, because a commit that was not checkpointed yet is in
        // device.db-wal alone.
        for (const char* name : {"device.db", "device.db-wal"}) {
            if (fs::exists(dir_ / name)) fs::copy_file(dir_ / name, copy / name);
        }
        // The record holds only digits and the letters r and x, so it can stand between quotes in
        // the SQL as it is. The first row expected is "9000|1": the length, then 1 for an exact
        // match.
        EXPECT_EQ(Sql("SELECT length(value), value = '" + record + "' FROM kv WHERE key = 'record'",
                      copy / "device.db"),
                  std::vector<std::string>{std::to_string(record.size()) + "|1"})
            << "after flush " << save;
        // level is written on saves 0, 3, 6 and so on. After save 5 the copy must hold 5 - 5 % 3 =
        // 3.
        EXPECT_EQ(Sql("SELECT value FROM kv WHERE key = 'level'", copy / "device.db"),
                  std::vector<std::string>{std::to_string(save - save % 3)})
            << "after flush " << save;
    }
}

// Before the second flush, b is deleted after it reached the file, x is deleted and written again,
// and y is written and deleted without ever being flushed. The write of x has to win over its
// delete, or the reopened store would miss the key.
TEST_F(DeviceStoreTest, DeletesAreDurable) {
    auto store = OpenStore();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetString("c", "3");
    store->SetInt("x", 1);
    store->Flush();
    store->DeleteKey("b");
    store->DeleteKey("x");
    store->SetInt("x", 2);  // deleted and written again before the flush
    store->SetInt("y", 1);
    store->DeleteKey("y");  // never reached the file
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("b"));
    store->Flush();
    store.reset();

    store = OpenStore();
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "c", "x"}));
    EXPECT_EQ(store->GetInt("x"), 2);

    // The clear and the write of d wait for the same flush. Applied in the wrong order, they would
    // leave the file empty.
    store->DeleteAll();
    EXPECT_TRUE(store->Keys().empty());
    store->SetInt("d", 4);  // written after the clear, so it stays
    store->Flush();
    store.reset();

    store = OpenStore();
    EXPECT_EQ(store->Keys(), std::vector<std::string>{"d"});
    // Counts in the file itself, where a row left over from before the clear would show even if
    // the store did not list it.
    EXPECT_EQ(Sql("SELECT count(*) FROM kv"), std::vector<std::string>{"1"});
}

// The changes after the last Flush (a new key, a rewrite, a delete and later a DeleteAll) have
// only the destructor to write them.
TEST_F(DeviceStoreTest, DestructionFlushesPendingChanges) {
    auto store = OpenStore();
    store->SetInt("flushed", 1);
    store->SetInt("gone", 1);
    store->Flush();
    store->SetString("pending", "p");
    store->SetInt("flushed", 2);
    store->DeleteKey("gone");
    store.reset();

    store = OpenStore();
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"flushed", "pending"}));
    EXPECT_EQ(store->GetInt("flushed"), 2);
    EXPECT_EQ(store->GetString("pending"), "p");

    store->DeleteAll();
    store.reset();
    store = OpenStore();
    EXPECT_TRUE(store->Keys().empty());
}

TEST_F(DeviceStoreTest, BadFileIsMovedAsideAndAFreshStoreStarts) {
    // A file that is no database at all, a database whose table pages were
    // overwritten, and a database this store cannot use.
    const std::vector<std::pair<std::string, std::function<void()>>> damages = {
        {"not a database",
         [&] {
             std::string garbage;
             for (int i = 0; i < 200; ++i) garbage += "this is not a database\n";
             WriteFile(DbPath(), garbage);
             // A journal lying beside the bad file has to move away with it, or the fresh database
             // would start next to a journal that is not its own.
             WriteFile(dir_ / "device.db-wal", "stale journal");
         }},
        {"damaged pages",
         [&] {
             auto store = OpenStore();
             for (int i = 0; i < 500; ++i) store->SetString("key" + std::to_string(i), std::string(50, 'v'));
             // Closing the last connection moves the journal into device.db, so the bytes read
             // next hold all 500 rows.
             store.reset();
             std::string bytes = ReadFile(DbPath());
             ASSERT_GT(bytes.size(), 8192u);
             // The first 4096 bytes stay, the SQLite header among them, so the file still looks
             // like a database at its start and the damage lies in the pages behind.
             std::fill(bytes.begin() + 4096, bytes.end(), '\xff');
             WriteFile(DbPath(), bytes);
         }},
        {"kv table of another shape",
         [&] {
             // The earlier case left a working store file here. What replaces it is a sound SQLite
             // database whose kv table lacks the columns the store needs.
             fs::remove(DbPath());
             Sql("CREATE TABLE kv(name TEXT, data BLOB); INSERT INTO kv VALUES('a', x'01')");
         }},
        {"not a database again", [&] { WriteFile(DbPath(), std::string(3000, 'x')); }},
    };

    std::vector<std::pair<fs::path, std::string>> asides;  // each bad copy and its bytes
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        damage();
        const std::string badBytes = ReadFile(DbPath());
        const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        ScopedLogCapture log;
        std::string error;
        auto store = DeviceStore::Open(dir_, &error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_TRUE(log->Contains(LogType::Error, "moved it aside")) << error;
        EXPECT_NE(error.find("device.db.corrupt-"), std::string::npos) << error;
        EXPECT_TRUE(store->Keys().empty());

        // A new bad copy appears; the earlier ones are kept as they were.
        fs::path aside;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            // The optional last part, such as .1, is for a name that is already taken, as when two
            // bad files turn up in the same second. The whole name has to match, so a journal
            // moved along, with -wal at its end, is not counted as another bad copy.
            static const std::regex kAsideName(R"(device\.db\.corrupt-\d+(\.\d+)?)");
            if (!std::regex_match(entry.path().filename().string(), kAsideName)) continue;
            bool known = false;
            for (const auto& [path, bytes] : asides) known |= path == entry.path();
            if (!known) aside = entry.path();
        }
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(ReadFile(aside) == badBytes) << aside;
        // "device.db.corrupt-" has 18 characters, so the Unix time starts at index 18. stoll stops
        // at the dot if a counter follows.
        const long long stamp = std::stoll(aside.filename().string().substr(18));
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, before + 60);
        for (const auto& [path, bytes] : asides) EXPECT_TRUE(ReadFile(path) == bytes) << path;
        asides.emplace_back(aside, badBytes);
        if (name == "not a database") {
            EXPECT_EQ(ReadFile(fs::path(aside.string() + "-wal")), "stale journal");
        }

        // The store that took the bad file's place has to be a working one, so a value is written,
        // closed and read back.
        store->SetInt("fresh", 1);
        store.reset();
        store = OpenStore();
        EXPECT_EQ(store->GetInt("fresh"), 1);
    }
}

namespace {

// Rows as a hand edit or another program might leave them, none of which this store
// can read, with the reason it gives.
struct UnreadableCase {
    const char* key;
    const char* type;
    const char* value;  // an SQL literal
    const char* reason;
};
// SQLite lets a value have a storage class that does not fit the type column, so such rows can
// exist. 5000000000 is above the int32_t maximum of 2147483647, and 1e300 is above the float
// maximum of about 3.4e38.
const std::vector<UnreadableCase> kUnreadable = {
    {"unknown type", "bool", "1", "unknown type 'bool'"},
    {"int as text", "int", "'12'", "an int row without an integer value"},
    {"int too big", "int", "5000000000", "its int value is out of range"},
    {"int as real", "int", "1.5", "an int row without an integer value"},
    {"float as text", "float", "'x'", "a float row without a number"},
    {"float too big", "float", "1e300", "its float value is out of range"},
    {"string as int", "string", "5", "a string row holding an integer"},
    {"string as blob", "string", "x'00ff'", "a string row holding a blob"},
    {"string null", "string", "NULL", "a string row holding null"},
};

// Makes one INSERT of all rows. The value is pasted without quotes because it is an SQL literal
// already: the first row gives ('unknown type', 'bool', 1). There is no semicolon at the end, so a
// caller can add rows of its own.
std::string InsertRows(const std::vector<UnreadableCase>& rows) {
    std::string sql = "INSERT INTO kv(key, type, value) VALUES ";
    for (size_t i = 0; i < rows.size(); ++i) {
        sql += std::string(i ? ", " : "") + "('" + rows[i].key + "', '" + rows[i].type + "', " +
               rows[i].value + ")";
    }
    return sql;
}

// A frozen wall clock for the keep-aside names, put back however the test ends.
struct FrozenClock {
    // With the time fixed, the name of a row moved aside is known beforehand: at 1790000000, "int
    // too big" moves to "int too big_corrupt_1790000000".
    explicit FrozenClock(int64_t seconds) { DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(seconds)); }
    ~FrozenClock() { DeviceClock::Reset(); }
};

}  // namespace

TEST_F(DeviceStoreTest, UnreadableRowsReadAsAbsentAndAreKeptAsideBeforeTheirKeyIsWritten) {
    // The temporary store is destroyed at the end of this statement, which writes "good" and
    // leaves the kv table ready for the INSERT.
    OpenStore()->SetInt("good", 1);
    // Adds a row with a NULL key, which costs one more warning, and two odd rows that still read:
    // an integer in a float row gives 3.0, and a NULL in a float row gives a NaN.
    Sql(InsertRows(kUnreadable) +
        ", (NULL, 'int', 1), ('float as int', 'float', 3), ('float null', 'float', NULL)");
    // Each row exactly as the file holds it.
    auto rowOf = [&](const std::string& key) {
        // typeof and quote together keep values apart that would print alike, such as the text
        // '12' and the integer 12, and show a blob as x'00ff'.
        auto rows = Sql("SELECT type, typeof(value), quote(value) FROM kv WHERE key = '" + key + "'");
        return rows.empty() ? std::string("<none>") : rows[0];
    };
    std::vector<std::string> original;
    for (const auto& c : kUnreadable) original.push_back(rowOf(c.key));

    std::unique_ptr<DeviceStore> store;
    {
        ScopedLogCapture log;
        store = OpenStore();
        EXPECT_EQ(log->Count(LogType::Warning), static_cast<int>(kUnreadable.size()) + 1);  // + the NULL key
    }
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"float as int", "float null", "good"}));
    EXPECT_EQ(store->GetFloat("float as int"), 3.0f);
    EXPECT_TRUE(std::isnan(store->GetFloat("float null")));
    EXPECT_FALSE(store->IsUnreadable("good"));
    EXPECT_FALSE(store->IsUnreadable("missing"));
    for (const auto& c : kUnreadable) {
        SCOPED_TRACE(c.key);
        std::string reason;
        EXPECT_FALSE(store->HasKey(c.key));
        // To the getters and HasKey such a key looks like a missing one; IsUnreadable is what
        // tells the two apart, and it also gives the reason.
        EXPECT_TRUE(store->IsUnreadable(c.key, &reason));
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(store->GetInt(c.key, -1), -1);
        EXPECT_EQ(store->GetString(c.key, "def"), "def");
    }

    // Every way of writing a key moves its row aside first, exactly as it was;
    // the rows nobody writes stay where they are.
    const FrozenClock clock(1790000000);
    store->SetInt("unknown type", 3);
    store->SetString("string as blob", "text");
    store->DeleteKey("string null");
    {
        ScopedLogCapture log;
        store->SetFloat("int too big", 2.0f);
        EXPECT_TRUE(log->Contains(LogType::Error,
                                  "'int too big' held a row that cannot be read (its int value "
                                  "is out of range); moved it to 'int too big_corrupt_1790000000'"));
    }
    // Closing the store flushes the four changes, so the rows can be compared in the file.
    store.reset();
    for (size_t i = 0; i < kUnreadable.size(); ++i) {
        const std::string key = kUnreadable[i].key;
        const bool written =
            key == "unknown type" || key == "string as blob" || key == "string null" || key == "int too big";
        SCOPED_TRACE(key);
        // The old row of a written key must be found unchanged under its new name, and the five
        // rows nobody wrote under their own.
        EXPECT_EQ(rowOf(written ? key + "_corrupt_1790000000" : key), original[i]);
    }
    EXPECT_EQ(rowOf("unknown type"), "int|integer|3");
    EXPECT_EQ(rowOf("string as blob"), "string|text|'text'");
    EXPECT_EQ(rowOf("string null"), "<none>");

    store = OpenStore();
    EXPECT_EQ(store->GetInt("unknown type"), 3);
    // Moving a row does not repair it: type and value came along as they were, so it is just as
    // unreadable under the new name.
    EXPECT_TRUE(store->IsUnreadable("unknown type_corrupt_1790000000"));
    // A person wiping the store wipes these too.
    store->DeleteAll();
    store.reset();
    // The count takes in rows the store could not read, even the one with the NULL key, so
    // DeleteAll has to empty the table and not just remove the keys it lists.
    EXPECT_EQ(Sql("SELECT count(*) FROM kv"), std::vector<std::string>{"0"});
}

// The caller chooses the start of the new name, and more than unreadable rows are moved: an int or
// a float that reads well goes too, because it is no text. The answer is the new key. For a
// missing key or one that holds a text it is an empty string, and the reason is left untouched.
TEST_F(DeviceStoreTest, KeepAsideIfNotTextMovesARowThatIsNoTextExactlyAsStored) {
    const std::vector<UnreadableCase> rows = {
        {"blob", "string", "x'7b2261223a317d'", "a string row holding a blob"},
        {"null", "string", "NULL", "a string row holding null"},
        {"integer", "string", "42", "a string row holding an integer"},
        {"unknown type", "json", "'{}'", "unknown type 'json'"},
        {"an int", "int", "7", "it holds an int, not a text"},
        {"a float", "float", "2.5", "it holds a float, not a text"},
    };
    OpenStore()->SetString("text", "{}");
    Sql(InsertRows(rows));
    auto rowOf = [&](const std::string& key) {
        auto found = Sql("SELECT type, typeof(value), quote(value) FROM kv WHERE key = '" + key + "'");
        return found.empty() ? std::string("<none>") : found[0];
    };
    std::vector<std::string> original;
    for (const auto& c : rows) original.push_back(rowOf(c.key));

    const FrozenClock clock(1790000000);
    auto store = OpenStore();
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].key);
        std::string reason;
        // The clock stands still, so all six names would be the same without a counter: the first
        // is rec_corrupt_1790000000, the second ends in _1 and the sixth in _5.
        EXPECT_EQ(store->KeepAsideIfNotText(rows[i].key, "rec_corrupt_", &reason),
                  "rec_corrupt_1790000000" + (i ? "_" + std::to_string(i) : std::string()));
        EXPECT_EQ(reason, rows[i].reason);
        EXPECT_FALSE(store->HasKey(rows[i].key));
        EXPECT_FALSE(store->IsUnreadable(rows[i].key));
        // Already on disk: the call flushes.
        EXPECT_EQ(rowOf(rows[i].key), "<none>");
        EXPECT_EQ(rowOf("rec_corrupt_1790000000" + (i ? "_" + std::to_string(i) : std::string())),
                  original[i]);
    }
    std::string reason = "untouched";
    EXPECT_EQ(store->KeepAsideIfNotText("text", "rec_corrupt_", &reason), "");
    EXPECT_EQ(store->KeepAsideIfNotText("missing", "rec_corrupt_", &reason), "");
    EXPECT_EQ(reason, "untouched");
    EXPECT_EQ(store->GetString("text"), "{}");
}

namespace {

// A disk that fills up on demand: while full, every write SQLite makes fails as it
// does on a full disk (SQLITE_FULL); everything else goes to the real files. It is
// the default file system of SQLite while it lives.
class FullDisk {
  public:
    // Registers a copy of the default file system with its own xOpen. The 1 makes the copy the
    // default, but a connection opened earlier goes on with the file system it began with, so the
    // disk has to be made before the store.
    FullDisk() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "full-disk";
        vfs_.xOpen = &Open;
        current_ = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Every connection opened through this disk must be closed by now, because its files point
    // into methods_ and Write needs current_. The tests declare the disk before the store, so the
    // store is destroyed first.
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
        current_ = nullptr;
    }
    void SetFull(bool full) { full_ = full; }
    // The disk fills up after this many more writes succeed.
    void SetFullAfter(int writes) {
        // 0 makes the next write fail, 2 lets two writes through first, and -1 takes the limit
        // away. None of them empties a disk that is already full; that takes SetFull(false).
        std::lock_guard lock(mutex_);
        writesLeft_ = writes;
    }

  private:
    // The file stays the base's own; only its method table is swapped for a copy
    // whose write can fail.
    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        FullDisk& self = *current_;
        const int rc = self.base_->xOpen(self.base_, name, file, flags, outFlags);
        // A file without a method table has nothing to wrap and goes back as the base left it.
        if (rc != SQLITE_OK || !file->pMethods) return rc;
        std::lock_guard lock(self.mutex_);
        // One copy is made for each method table of the base, not for each file, so later files
        // with the same table share it.
        auto it = std::find_if(self.methods_.begin(), self.methods_.end(),
                               [&](const auto& entry) { return entry.first == file->pMethods; });
        if (it == self.methods_.end()) {
            auto wrapped = std::make_unique<sqlite3_io_methods>(*file->pMethods);
            // Only writing is replaced. Reads, syncs and locks go straight to the base's
            // functions, which get the file object they set up themselves.
            wrapped->xWrite = &Write;
            self.methods_.emplace_back(file->pMethods, std::move(wrapped));
            it = std::prev(self.methods_.end());
        }
        file->pMethods = it->second.get();
        return rc;
    }
    static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
        FullDisk& self = *current_;
        if (self.full_) return SQLITE_FULL;
        const sqlite3_io_methods* base = nullptr;
        {
            std::lock_guard lock(self.mutex_);
            // The write that finds nothing left fails and makes the disk full for those after it.
            // With SetFullAfter(2), the count goes from 2 to 1 to 0 over two good writes and the
            // third fails.
            if (self.writesLeft_ == 0) {
                self.writesLeft_ = -1;
                self.full_ = true;
                return SQLITE_FULL;
            }
            if (self.writesLeft_ > 0) --self.writesLeft_;
            // The file points at the wrapped table, so the base's own is found by looking that up.
            // Open has wrapped each file that gets here.
            for (const auto& [original, wrapped] : self.methods_) {
                if (wrapped.get() == file->pMethods) base = original;
            }
        }
        return base->xWrite(file, data, amount, offset);
    }

    // The callbacks are static functions, so they reach the disk through this pointer. It has room
    // for one, so two disks must not live at the same time.
    static inline FullDisk* current_ = nullptr;
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    // Atomic because Write reads it before it takes the mutex, and SetFull sets it without the
    // mutex.
    std::atomic<bool> full_{false};
    int writesLeft_ = -1;  // under mutex_; -1: no limit
    std::mutex mutex_;
    // The base's method tables, each with its wrapped copy. Open files point at the copies, so
    // these are allocated one by one and keep their addresses when the vector grows.
    std::vector<std::pair<const sqlite3_io_methods*, std::unique_ptr<sqlite3_io_methods>>> methods_;
};

}  // namespace

TEST_F(DeviceStoreTest, AFullDiskFailsEveryFlushAndTheCallerIsTold) {
    FullDisk disk;
    std::vector<bool> heard;  // what the observer was told, flush by flush
    auto store = OpenStore();
    store->SetFlushObserver([&heard](bool saved, const std::string& error) {
        heard.push_back(saved);
        EXPECT_EQ(saved, error.empty()) << error;
        if (!saved) {
            EXPECT_NE(error.find("full"), std::string::npos) << error;
        }
    });
    store->SetInt("level", 1);
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->LastFlushFailed());

    disk.SetFull(true);
    store->SetInt("level", 2);
    store->SetString("record", std::string(100000, 'r'));
    {
        ScopedLogCapture log;
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(log->Contains(LogType::Error, "stay pending"));
    }
    EXPECT_TRUE(store->LastFlushFailed());
    // Save has to try the pending changes again and report the new failure, not answer true
    // because nothing was set since the last flush.
    EXPECT_FALSE(store->Save()) << "nothing new, but the pending changes still cannot be written";
    EXPECT_EQ(store->GetInt("level"), 2);

    disk.SetFull(false);  // space was freed
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->LastFlushFailed());

    disk.SetFull(true);
    store->SetInt("level", 3);
    {
        ScopedLogCapture log;
        store.reset();  // the flush at the end fails as well, and is heard
    }
    // In order: the first flush, the one on the full disk, the Save, the flush after space was
    // freed, and the one in the destructor.
    EXPECT_EQ(heard, (std::vector<bool>{true, false, false, true, false}));

    disk.SetFull(false);
    store = OpenStore();
    // The value 3 went with the store that could not write it, so the file holds the state of the
    // last flush that worked.
    EXPECT_EQ(store->GetInt("level"), 2);
    EXPECT_EQ(store->GetString("record").size(), 100000u);
}

// A flush of a few values (a save: the record and its clock) and one of many are written
// differently; either way a flush that fails part way (the disk fills after its first write)
// leaves none of its values in the file, and a later one writes all of them.
TEST_F(DeviceStoreTest, AFailedFlushOfAnySizeLeavesTheFileAsItWas) {
    FullDisk disk;
    for (int keys : {1, 2, 4, 5}) {
        SCOPED_TRACE("keys: " + std::to_string(keys));
        // The types take turns by k % 3: k0 and k3 are strings of 3000 letters, k1 and k4 ints,
        // and k2 is a float. Every key gets another value in round 1 than in round 0 ('b' after
        // 'a', 11 after 1, 1.5 after 0.5), so a flush that was written in part would show.
        auto write = [&](DeviceStore& store, int round) {
            for (int k = 0; k < keys; ++k) {
                const std::string key = "k" + std::to_string(k);
                if (k % 3 == 0) store.SetString(key, std::string(3000, static_cast<char>('a' + round)));
                if (k % 3 == 1) store.SetInt(key, 10 * round + k);
                if (k % 3 == 2) store.SetFloat(key, 0.5f + static_cast<float>(round));
            }
        };
        auto fileRows = [&] {
            // Cuts a string down to its first letter and its length, so 3000 times 'a' under k0
            // reads as "k0|string|a3000".
            return Sql("SELECT key, type, CASE type WHEN 'string' THEN substr(value, 1, 1) || length(value) "
                       "ELSE value END FROM kv ORDER BY key");
        };
        std::vector<std::string> expected[2];
        for (int round = 0; round < 2; ++round) {
            const std::string letter(1, static_cast<char>('a' + round));
            for (int k = 0; k < keys; ++k) {
                const std::string key = "k" + std::to_string(k);
                // Builds the rows in the form fileRows gives them: in round 1, k1 is "k1|int|11"
                // and k2 is "k2|float|1.5".
                expected[round].push_back(k % 3 == 0   ? key + "|string|" + letter + "3000"
                                          : k % 3 == 1 ? key + "|int|" + std::to_string(10 * round + k)
                                                       : key + "|float|" + (round ? "1.5" : "0.5"));
            }
        }

        auto store = OpenStore();
        write(*store, 0);
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(fileRows(), expected[0]);

        // The disk fills after 0, 1, 2 ... writes of the flush, until it has room for all of them.
        write(*store, 1);
        // Allows one more write each time, so the failure falls on each write of the flush in
        // turn. The values of round 1 are set just once, before the loop: they have to stay
        // pending through all the failures.
        for (int writes = 0;; ++writes) {
            ASSERT_LT(writes, 20) << "a flush of a few rows never got through";
            disk.SetFullAfter(writes);
            bool saved;
            {
                ScopedLogCapture log;
                saved = store->Flush();
            }
            // Both calls are needed: the first takes away what the flush left of its allowance,
            // and the second frees a disk that filled up. The query that follows opens its files
            // through the same disk.
            disk.SetFullAfter(-1);
            disk.SetFull(false);
            if (saved) break;
            EXPECT_EQ(fileRows(), expected[0]) << "a flush that failed after " << writes << " writes";
        }
        EXPECT_EQ(fileRows(), expected[1]);
        EXPECT_FALSE(store->LastFlushFailed());
        store.reset();
        // Each number of keys starts from an empty directory, and the store is closed before its
        // files go.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

// On POSIX an open file lives on after its name is removed or given to another file, so a store
// that just kept writing to it would lose everything when it closes. The next flush has to notice
// this, warn, and write the whole state under the old name. The pending change alone is not
// enough: "flushed" was written before the loss and must be there as well.
TEST_F(DeviceStoreTest, AFileDeletedOrReplacedWhileOpenIsWrittenAnewAtTheNextFlush) {
    const fs::path theirs = dir_ / "theirs.db";
    const std::vector<std::pair<std::string, std::function<void()>>> losses = {
        {"deleted", [&] { fs::remove(DbPath()); }},
        {"deleted with its journals",
         [&] {
             for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(DbPath().string() + suffix);
         }},
        {"replaced",
         [&] {
             Sql("CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                 "INSERT INTO kv VALUES('theirs', 'int', 7)",
                 theirs);
             fs::rename(theirs, DbPath());
         }},
    };
    for (const auto& [name, lose] : losses) {
        SCOPED_TRACE(name);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        // Written by a store that is gone at the end of the line, so the store under test has
        // loaded "setup" from the file and never set it itself.
        OpenStore()->SetInt("setup", 0);
        Sql("INSERT INTO kv VALUES('odd', 'bool', x'01')");  // an unreadable row must come along too

        auto store = OpenStore();
        store->SetInt("flushed", 1);
        store->SetString("text", "before");
        ASSERT_TRUE(store->Flush());
        lose();
        store->SetString("text", "after");
        {
            ScopedLogCapture log;
            EXPECT_TRUE(store->Flush());
            EXPECT_TRUE(log->Contains(LogType::Warning, "while the store was open; writing the whole state"));
        }
        store->SetInt("later", 3);
        {
            ScopedLogCapture log;
            EXPECT_TRUE(store->Flush());
            EXPECT_EQ(log->Count(LogType::Warning), 0) << "the new file is the store's own";
        }

        // Read by another store while this one still runs, and after it ended.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass ? "after the end" : "while open");
            std::string error;
            auto next = DeviceStore::Open(dir_, &error);
            ASSERT_NE(next, nullptr) << error;
            EXPECT_EQ(next->Keys(), (std::vector<std::string>{"flushed", "later", "setup", "text"}));
            EXPECT_EQ(next->GetInt("flushed"), 1);
            EXPECT_EQ(next->GetString("text"), "after");
            EXPECT_EQ(next->GetInt("later"), 3);
            EXPECT_TRUE(next->IsUnreadable("odd"));
            next.reset();
            // In the first pass this closes the store under test, so the second pass reads what it
            // left at its end. In the second pass the pointer is null already and nothing happens.
            store.reset();
        }

        std::vector<fs::path> replacements;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            static const std::regex kReplacedName(R"(device\.db\.replaced-\d+(\.\d+)?)");
            if (std::regex_match(entry.path().filename().string(), kReplacedName))
                replacements.push_back(entry.path());
        }
        // A file that took the name is somebody's data, so it must be moved aside with its row
        // intact. A deleted file leaves nothing to move.
        if (name == "replaced") {
            ASSERT_EQ(replacements.size(), 1u);
            EXPECT_EQ(Sql("SELECT key, value FROM kv", replacements[0]),
                      std::vector<std::string>{"theirs|7"});
        } else {
            EXPECT_TRUE(replacements.empty());
        }
    }
}

TEST_F(DeviceStoreTest, OpenFailsClearlyWhenTheDirectoryIsAFile) {
    WriteFile(dir_ / "file", "x");
    // The second path lies below a regular file, so it cannot be made either. Both errors have to
    // name the path asked for, and the log gets the same text.
    for (const fs::path& bad : {dir_ / "file", dir_ / "file" / "sub"}) {
        ScopedLogCapture log;
        std::string error;
        EXPECT_EQ(DeviceStore::Open(bad, &error), nullptr) << bad;
        EXPECT_NE(error.find(bad.string()), std::string::npos) << error;
        EXPECT_TRUE(log->Contains(LogType::Error, error));
    }
    EXPECT_EQ(ReadFile(dir_ / "file"), "x");
}

TEST_F(DeviceStoreTest, FailedFlushKeepsChangesForTheNextFlush) {
    auto store = OpenStore();
    store->SetInt("kept", 1);
    store->Flush();

    // Another connection holds the write lock, as the sqlite3 tool might.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once and not at the first write, so the store's
    // flush finds it taken.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetInt("kept", 2);
    // The pending changes have to keep their order through the failed flush: the clear removes
    // "kept", and "new", set after it, stays. That is why the retry must leave the one row new|3.
    store->DeleteAll();
    store->SetInt("new", 3);
    {
        ScopedLogCapture log;
        store->Flush();
        EXPECT_TRUE(log->Contains(LogType::Error, "stay pending"));
    }
    EXPECT_EQ(store->GetInt("new"), 3);
    // Ends the other transaction and so frees the write lock for the next flush.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store->Flush();
    EXPECT_EQ(Sql("SELECT key, value FROM kv"), std::vector<std::string>{"new|3"});
}

// The failure tests inject behaves as a real one: told to the caller with its reason, nothing of it in
// the file, the changes kept for the flush after it ends.
TEST_F(DeviceStoreTest, AnInjectedFlushFailureIsReportedAndKeepsTheChangesPending) {
    std::string heard;  // before the store: its destructor's flush is heard too
    auto store = OpenStore();
    store->SetFlushObserver([&heard](bool saved, const std::string& error) { heard = saved ? "saved" : error; });
    // This text must come back in each place a failure is told: the log, the observer and
    // LastFlushError.
    store->FailFlushesForTesting("injected: disk full");
    store->SetInt("kept", 1);
    {
        ScopedLogCapture log;
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(log->Contains(LogType::Error, "injected: disk full"));
    }
    EXPECT_EQ(heard, "injected: disk full");
    EXPECT_EQ(store->LastFlushError(), "injected: disk full");
    EXPECT_TRUE(Sql("SELECT key FROM kv").empty());

    store->FailFlushesForTesting("");
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(heard, "saved");
    EXPECT_TRUE(store->LastFlushError().empty());
    EXPECT_EQ(Sql("SELECT key, value FROM kv"), std::vector<std::string>{"kept|1"});
}

// While held, the writers' flushes write nothing: what they all changed reaches the file in the
// holder's one flush at the last release, or stays pending when that release does not flush.
TEST_F(DeviceStoreTest, HeldFlushesWaitForTheLastReleaseAndLandInOneFlush) {
    auto store = OpenStore();
    int flushes = 0;
    store->SetFlushObserver([&flushes](bool, const std::string&) { ++flushes; });
    store->HoldFlushes();
    // Holds are counted, so two of them need two releases, and only the release that ends the last
    // one flushes.
    store->HoldFlushes();
    store->SetInt("a", 1);
    // A held flush answers true although nothing is written, so a writer does not take the hold
    // for a failure. The observer is not called for it either, as the count of 0 below shows.
    EXPECT_TRUE(store->Flush());
    store->SetInt("b", 2);
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->ReleaseFlushes());  // the inner hold: still held
    EXPECT_EQ(flushes, 0);
    EXPECT_TRUE(Sql("SELECT key FROM kv").empty());
    EXPECT_TRUE(store->ReleaseFlushes());
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(Sql("SELECT key, value FROM kv ORDER BY key"), (std::vector<std::string>{"a|1", "b|2"}));

    // A release that does not flush leaves the changes for the next flush.
    store->HoldFlushes();
    store->SetInt("c", 3);
    store->Flush();
    EXPECT_TRUE(store->ReleaseFlushes(false));
    EXPECT_EQ(Sql("SELECT key FROM kv WHERE key = 'c'"), std::vector<std::string>{});
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Sql("SELECT key, value FROM kv WHERE key = 'c'"), std::vector<std::string>{"c|3"});
    EXPECT_TRUE(store->ReleaseFlushes());  // no hold left: nothing to end
    // flushes is declared after the store and so is gone before it. Without this line the flush in
    // the destructor could call an observer that refers to a dead variable.
    store->SetFlushObserver(nullptr);
}

TEST_F(DeviceStoreTest, ThreadsMayShareTheStore) {
    constexpr int kThreads = 4;
    constexpr int kKeys = 300;
    auto store = OpenStore();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&store, t] {
            for (int i = 0; i < kKeys; ++i) {
                // Each thread writes keys that start with its own number, such as 2/17, so it must
                // read back just what it wrote whatever the others do.
                const std::string key = std::to_string(t) + "/" + std::to_string(i);
                store->SetString(key, key);
                if (store->GetString(key) != key) ADD_FAILURE() << key;
                // Flushes at i = 0, 100 and 200, and key listings at each fiftieth key, run while
                // the other threads are still writing.
                if (i % 100 == 0) store->Flush();
                if (i % 50 == 0) store->Keys();
            }
        });
    }
    // The threads use the store by reference, so all of them must have ended before it is
    // destroyed.
    for (auto& thread : threads) thread.join();
    store.reset();
    // No thread asks for a flush after i = 200, so the keys after that may have only the
    // destructor to write them. All 4 * 300 = 1200 must be in the file.
    EXPECT_EQ(OpenStore()->Keys().size(), size_t{kThreads * kKeys});
}

TEST_F(DeviceStoreTest, AnExclusiveStoreKeepsItsFileToItselfAndLosesNothing) {
    DeviceStore::Options exclusive;
    exclusive.exclusive = true;
    std::string error;
    auto store = DeviceStore::Open(dir_, &error, exclusive);
    ASSERT_NE(store, nullptr) << error;
    store->SetString("record", "first");
    ASSERT_TRUE(store->Flush());

    {
        // Another opener is refused plainly, and a locked file is not taken for a damaged one.
        ScopedLogCapture log;
        EXPECT_EQ(DeviceStore::Open(dir_, &error), nullptr);
        EXPECT_NE(error.find("locked"), std::string::npos) << error;
    }
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    }

    // A file deleted under it is written anew, and its own journal index needs no -shm file.
    EXPECT_FALSE(fs::exists(DbPath().string() + "-shm"));
    fs::remove(DbPath());
    store->SetString("record", "second");
    {
        ScopedLogCapture log;
        EXPECT_TRUE(store->Flush());
        EXPECT_TRUE(log->Contains(LogType::Warning, "was deleted while the store was open"));
    }
    // One more change after the file was written anew: it has to land in the new file too, which
    // the reopen at the end reads.
    store->SetInt("level", 7);
    ASSERT_TRUE(store->Flush());
    store.reset();

    // A store with the default options can open the file again, so the lock has gone with the
    // exclusive store.
    auto next = OpenStore();
    EXPECT_EQ(next->GetString("record"), "second");
    EXPECT_EQ(next->GetInt("level"), 7);
}
