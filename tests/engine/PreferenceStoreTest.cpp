/*
 * Tests the store of int, float and text preferences that a game saves under string keys. The
 * first half is one set of rules run on both the memory and the SQLite store, where each check on
 * the SQLite store is repeated after closing and reopening it. The second half covers what only a
 * file can suffer: damage, a killed writer, a failed write, a lock or a folder without write
 * permission. Those tests fork children, which report through a pipe or their exit status. The end
 * checks how environment variables choose the save folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/PreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Value = PreferenceStore::Value;
using ValueType = PreferenceStore::ValueType;

// A fresh folder under the system temp folder, removed with everything in it on destruction.
class TempFolder {
 public:
  // create_directory returns false when the name is already taken, and the loop then tries another
  // one, so two test processes never share a folder. A real error throws instead, which keeps the
  // loop from running forever.
  TempFolder() {
    std::random_device entropy;
    for (;;) {
      const std::string name = "tolvaris-prefs-" + std::to_string(::getpid()) + "-" +
                               std::to_string(entropy()) + std::to_string(entropy());
      FolderPath = fs::temp_directory_path() / name;
      if (fs::create_directory(FolderPath)) break;
    }
  }
  ~TempFolder() {
    // The overload with an error code is used because a destructor must not throw when something
    // in the folder cannot be removed.
    std::error_code ignored;
    fs::remove_all(FolderPath, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& Path() const { return FolderPath; }

 private:
  fs::path FolderPath;
};

// Opens in binary so the bytes are exact. A file that cannot be opened reads as an empty string,
// not as an error.
std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this function, and
// the calling test goes on.
void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << file;
}

// The alternatives of a Value are 0 for int, 1 for float and 2 for text. The numbering is relied
// on throughout these tests, and one of them casts it straight to ValueType.
std::string Describe(const Value& value) {
  switch (value.index()) {
    case 0:
      return "int " + std::to_string(std::get<0>(value));
    case 1:
      return "float " + std::to_string(std::get<1>(value));
    default:
      // Long enough to tell cases apart without flooding a failure report.
      return "text \"" + std::get<2>(value).substr(0, 60) + "\"";
  }
}

// Picks the setter from the type the value holds, so tables of mixed values can be written in one
// loop.
void Set(PreferenceStore& store, std::string_view key, const Value& value) {
  if (const auto* number = std::get_if<int32_t>(&value)) {
    store.SetInt(key, *number);
  } else if (const auto* real = std::get_if<float>(&value)) {
    store.SetFloat(key, *real);
  } else {
    store.SetString(key, std::get<std::string>(value));
  }
}

// Floats must come back bit for bit (so -0.0 stays negative); any NaN counts as a NaN.
bool SameFloat(float a, float b) {
  // NaN is not equal to itself, so it has to be handled before any comparison. One NaN against a
  // number gives false, two give true whatever their bits.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

// The variant's own == would call two NaNs different and -0.0 equal to 0.0, so floats are compared
// separately. Checking the index first also keeps std::get from throwing on a value of another
// type.
bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (a.index() == 1) return SameFloat(std::get<1>(a), std::get<1>(b));
  return a == b;
}

// Sentinel defaults no case below stores, so a getter that converts instead of falling back
// to the default is caught.
constexpr int32_t kIntDefault = -424242;
constexpr float kFloatDefault = 8675.309f;
constexpr std::string_view kTextDefault = "<no text here>";

// The key holds `expected`, and reading it as either other type gives the caller's default.
void ExpectStored(const PreferenceStore& store, std::string_view key, const Value& expected) {
  // Reads the key through all three getters. With int 5 stored, GetFloat must return 8675.309 and
  // not 5.0, and GetString must return its sentinel and not "5".
  SCOPED_TRACE("key \"" + std::string(key) + "\" expecting " + Describe(expected));
  EXPECT_TRUE(store.HasKey(key));
  const int32_t asInt = store.GetInt(key, kIntDefault);
  const float asFloat = store.GetFloat(key, kFloatDefault);
  const std::string asText = store.GetString(key, kTextDefault);
  EXPECT_EQ(asInt, expected.index() == 0 ? std::get<0>(expected) : kIntDefault);
  EXPECT_TRUE(SameFloat(asFloat, expected.index() == 1 ? std::get<1>(expected) : kFloatDefault))
      << "read back " << asFloat;
  EXPECT_EQ(asText, expected.index() == 2 ? std::get<2>(expected) : std::string(kTextDefault));
}

void ExpectAbsent(const PreferenceStore& store, std::string_view key) {
  SCOPED_TRACE("key \"" + std::string(key) + "\" expecting absent");
  // HasKey is asked as well as the getters, since a getter alone cannot tell an absent key from
  // one that holds the default.
  EXPECT_FALSE(store.HasKey(key));
  EXPECT_EQ(store.GetInt(key, kIntDefault), kIntDefault);
  EXPECT_TRUE(SameFloat(store.GetFloat(key, kFloatDefault), kFloatDefault));
  EXPECT_EQ(store.GetString(key, kTextDefault), kTextDefault);
}

// ---- Behaviour shared by every store -------------------------------------------------------

struct MemoryBackend {
  // Tells the fixture that nothing outlives the store, so the part that reopens it is compiled out
  // for this backend.
  static constexpr bool kPersistent = false;
  std::unique_ptr<PreferenceStore> Open() { return MakeMemoryPreferenceStore(); }
};

struct SqliteBackend {
  static constexpr bool kPersistent = true;
  // The folder belongs to the backend and not to the store, so the file is still there when Open
  // is called a second time and finds it by the same path.
  TempFolder Folder;
  std::unique_ptr<PreferenceStore> Open() {
    return OpenSqlitePreferenceStore(Folder.Path() / kPreferenceFileName);
  }
};

// Each test gets a new backend and so an empty store. The store is reached through Store() each
// time because CheckNowAndAfterReopen replaces it, which leaves any reference kept from before
// dangling.
template <class Backend>
class PreferenceStoreContract : public ::testing::Test {
 protected:
  PreferenceStore& Store() { return *Current; }

  // Runs `check` on the store as written and, for a store that keeps its data, again on a
  // fresh store opened over the same file: what a persistent store returns must not depend on
  // whether it was read from the cache or from disk.
  template <class Check>
  void CheckNowAndAfterReopen(Check check) {
    {
      SCOPED_TRACE("as written");
      check(Store());
    }
    if constexpr (Backend::kPersistent) {
      // Closes the old store before the new one opens. With the assignment alone, Open would run
      // first and both would hold the file at the same moment.
      Current.reset();
      Current = Source.Open();
      SCOPED_TRACE("after reopening");
      check(Store());
    }
  }

 private:
  // The order of these two members matters: Current calls Source.Open() while it is being
  // initialised, and it is destroyed first, so the store closes before its folder is deleted.
  Backend Source;
  std::unique_ptr<PreferenceStore> Current = Source.Open();
};

struct BackendNames {
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
  }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(PreferenceStoreContract, Backends, BackendNames);

struct StoredCase {
  std::string Key;
  Value Stored;
};

// Values that a careless store would change: text that looks like a number, a whole float that
// could come back as an int, -0.0, and infinities. SQLite stores a bound NaN as NULL, so NaN has
// to be handled on purpose. The text with a zero byte is given its length of 12, since otherwise
// it would end at "before".
std::vector<StoredCase> ValueCases() {
  using Limits = std::numeric_limits<float>;
  return {
      {"int.zero", int32_t{0}},
      {"int.negative", int32_t{-1}},
      {"int.min", std::numeric_limits<int32_t>::min()},
      {"int.max", std::numeric_limits<int32_t>::max()},
      {"float.half", 0.5f},
      {"float.third", 1.0f / 3.0f},
      {"float.whole", 3.0f},
      {"float.negative-zero", -0.0f},
      {"float.epsilon", Limits::epsilon()},
      {"float.smallest-subnormal", Limits::denorm_min()},
      {"float.max", Limits::max()},
      {"float.lowest", Limits::lowest()},
      {"float.infinity", Limits::infinity()},
      {"float.minus-infinity", -Limits::infinity()},
      {"float.nan", Limits::quiet_NaN()},
      {"text.empty", std::string()},
      {"text.ascii", std::string("Hello, world")},
      {"text.looks-like-number", std::string("42")},
      {"text.looks-like-real", std::string("2.5e3")},
      {"text.persian", std::string("سلام دنیا! تنظیمات بازی ۱۲۳")},
      {"text.mixed-scripts", std::string("Ünïcödé ключ 鍵 🎮")},
      {"text.embedded-nul", std::string("before\0after", 12)},
      {"text.sql", std::string("'); DROP TABLE prefs; --")},
      {"text.long", std::string(100000, 'x')},
  };
}

// Everything is written to one store before anything is checked, so a value that disturbs another
// key is noticed. The count at the end catches lost or extra entries.
TYPED_TEST(PreferenceStoreContract, EachTypeRoundTripsAndReadsAsDefaultUnderOtherTypes) {
  const std::vector<StoredCase> cases = ValueCases();
  for (const StoredCase& c : cases) Set(this->Store(), c.Key, c.Stored);
  this->CheckNowAndAfterReopen([&](const PreferenceStore& store) {
    for (const StoredCase& c : cases) ExpectStored(store, c.Key, c.Stored);
    EXPECT_EQ(store.AllEntries().size(), cases.size());
  });
}

TYPED_TEST(PreferenceStoreContract, AbsentKeysGiveTheCallersDefault) {
  this->Store().SetInt("present", 7);
  this->Store().DeleteKey("never-written");  // deleting what is not there is harmless
  this->CheckNowAndAfterReopen([](const PreferenceStore& store) {
    // Near misses of "present": other case, a trailing space and one letter short. Keys must match
    // exactly, with no folding, trimming or prefix search.
    for (std::string_view key : {"missing", "", "PRESENT", "present ", "presen"}) {
      ExpectAbsent(store, key);
    }
    // The declared defaults, when the caller gives none.
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_TRUE(SameFloat(store.GetFloat("missing"), 0.0f));
    EXPECT_EQ(store.GetString("missing"), "");
    // Reading missing keys and deleting one that was never written must not create entries, so
    // only "present" remains.
    EXPECT_EQ(store.AllEntries().size(), 1u);
  });
}

// Writes each key twice with different values, mostly of different types. The second write must
// replace both value and type, and must not leave a second entry.
TYPED_TEST(PreferenceStoreContract, SettingAnotherTypeReplacesValueAndType) {
  struct Transition {
    Value First;
    Value Second;
  };
  const Transition transitions[] = {
      {int32_t{5}, 5.0f},
      {5.0f, std::string("5")},
      {std::string("5"), int32_t{5}},
      {int32_t{5}, int32_t{6}},
      {std::string("long text first"), std::string("")},
      {std::numeric_limits<float>::quiet_NaN(), int32_t{0}},
  };
  std::vector<std::string> keys;
  for (size_t i = 0; i < std::size(transitions); ++i) {
    // With one digit at the end, the byte order of the keys is also the order of the table, which
    // the loop over AllEntries below relies on. From eleven rows on, "transition-10" would sort
    // before "transition-2".
    keys.push_back("transition-" + std::to_string(i));
    Set(this->Store(), keys[i], transitions[i].First);
    Set(this->Store(), keys[i], transitions[i].Second);
  }
  this->CheckNowAndAfterReopen([&](const PreferenceStore& store) {
    for (size_t i = 0; i < std::size(transitions); ++i) {
      ExpectStored(store, keys[i], transitions[i].Second);
    }
    const auto entries = store.AllEntries();
    ASSERT_EQ(entries.size(), std::size(transitions));
    for (size_t i = 0; i < entries.size(); ++i) {
      // Works because the enumerators of ValueType follow the order of the variant's alternatives.
      EXPECT_EQ(entries[i].Type(), static_cast<ValueType>(transitions[i].Second.index()));
    }
  });
}

// Deletes b twice, and d straight after writing it. After reopening both must still be gone, so a
// deletion has to reach the file and not just the cache.
TYPED_TEST(PreferenceStoreContract, DeleteRemovesOnlyThatKey) {
  this->Store().SetInt("a", 1);
  this->Store().SetFloat("b", 2.0f);
  this->Store().SetString("c", "three");
  this->Store().DeleteKey("b");
  this->Store().DeleteKey("b");
  this->Store().SetString("d", "four");
  this->Store().DeleteKey("d");
  this->CheckNowAndAfterReopen([](const PreferenceStore& store) {
    ExpectStored(store, "a", int32_t{1});
    ExpectAbsent(store, "b");
    ExpectStored(store, "c", std::string("three"));
    ExpectAbsent(store, "d");
    EXPECT_EQ(store.AllEntries().size(), 2u);
  });
  // A deleted key can be written again.
  this->Store().SetFloat("b", 2.5f);
  ExpectStored(this->Store(), "b", 2.5f);
}

TYPED_TEST(PreferenceStoreContract, AllEntriesAreOrderedByKeyBytes) {
  // Byte order: upper case before lower, a prefix before its extensions, multi-byte UTF-8 after
  // ASCII (its lead bytes are >= 0xC0, which must not be compared as negative chars).
  const std::vector<StoredCase> sorted = {
      {"", int32_t{0}},
      {std::string("\0", 1), int32_t{1}},
      {"B", 2.0f},
      {"a", std::string("three")},
      {"a.b", int32_t{4}},
      {"ab", 5.0f},
      {"z", std::string("six")},
      {"é", int32_t{7}},
      {"کلید", std::string("eight")},
  };
  // Writes the rows in a mixed order so that insertion order cannot pass for sorted order. Each
  // index from 0 to 8 appears once; a row added to the table needs its index here too, or the size
  // check fails.
  std::vector<size_t> order = {5, 0, 8, 3, 1, 7, 2, 6, 4};
  for (size_t i : order) Set(this->Store(), sorted[i].Key, sorted[i].Stored);
  this->CheckNowAndAfterReopen([&](const PreferenceStore& store) {
    const auto entries = store.AllEntries();
    ASSERT_EQ(entries.size(), sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
      SCOPED_TRACE("entry " + std::to_string(i));
      EXPECT_EQ(entries[i].Key, sorted[i].Key);
      EXPECT_TRUE(SameValue(entries[i].Stored, sorted[i].Stored)) << Describe(entries[i].Stored);
    }
  });
}

// Keys are written in the order i, f, t but expected as f, i, t, because AllEntries sorts by key.
TYPED_TEST(PreferenceStoreContract, EntriesReportTheirTypeName) {
  this->Store().SetInt("i", 1);
  this->Store().SetFloat("f", 1.0f);
  this->Store().SetString("t", "1");
  this->CheckNowAndAfterReopen([](const PreferenceStore& store) {
    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& entry : store.AllEntries()) {
      seen.emplace_back(entry.Key, PreferenceStore::TypeName(entry.Type()));
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"f", "float"}, {"i", "int"}, {"t", "text"}};
    EXPECT_EQ(seen, expected);
  });
}

// Each key gets its own value, i * 11 + 1, so two keys taken for one show up as a wrong number. If
// a key were cut at its zero byte, "nul\0inside" (100) would be overwritten by "nul" (111). The
// quotes and SQL fragments must be stored as plain text.
TYPED_TEST(PreferenceStoreContract, TrickyKeysAreKeptApart) {
  const std::vector<std::string> keys = {
      "",
      " ",
      "it's",
      "\"double quoted\"",
      "semi;colon",
      "'); DROP TABLE prefs; --",
      "\" OR 1=1 --",
      "%_*?",
      "line\nbreak\ttab",
      std::string("nul\0inside", 10),
      std::string("nul", 3),
      "ключ",
      "کلید فارسی",
      "🎮 controller",
      std::string(5000, 'k'),
  };
  for (size_t i = 0; i < keys.size(); ++i) {
    this->Store().SetInt(keys[i], static_cast<int32_t>(i) * 11 + 1);
  }
  this->CheckNowAndAfterReopen([&](const PreferenceStore& store) {
    for (size_t i = 0; i < keys.size(); ++i) {
      ExpectStored(store, keys[i], static_cast<int32_t>(i) * 11 + 1);
    }
    EXPECT_EQ(store.AllEntries().size(), keys.size());
  });
}

TYPED_TEST(PreferenceStoreContract, DefaultConstructedViewsAreEmptyText) {
  // A default string_view has a null data pointer; it still means "", never "no value".
  this->Store().SetString(std::string_view{}, std::string_view{});
  // SQLite binds a null text pointer as NULL and not as an empty string, so a store that passes
  // the view's pointer straight on would lose the difference.
  this->Store().SetString("blank", std::string_view{});
  this->CheckNowAndAfterReopen([](const PreferenceStore& store) {
    ExpectStored(store, "", std::string());
    ExpectStored(store, std::string_view{}, std::string());
    ExpectStored(store, "blank", std::string());
  });
  // Deleting through a null view must reach the entry stored under "".
  this->Store().DeleteKey(std::string_view{});
  ExpectAbsent(this->Store(), "");
}

// ---- The SQLite store ----------------------------------------------------------------------

class SqlitePreferenceStoreTest : public ::testing::Test {
 protected:
  // Only builds the path and creates nothing. Giving each case its own folder keeps the log and
  // index files SQLite puts beside a save apart from those of other cases.
  fs::path SaveFile(const std::string& folder = "save") const {
    return Temp.Path() / folder / kPreferenceFileName;
  }
  TempFolder Temp;
};

TEST_F(SqlitePreferenceStoreTest, CreatesMissingFoldersAndReusesTheFile) {
  const fs::path file = Temp.Path() / "several" / "levels" / "deep" / kPreferenceFileName;
  // The store is a temporary, closed at the end of this statement, so the file is complete before
  // the next lines look at it.
  OpenSqlitePreferenceStore(file)->SetString("name", "first");
  ASSERT_TRUE(fs::is_regular_file(file));
  auto store = OpenSqlitePreferenceStore(file);
  ExpectStored(*store, "name", std::string("first"));
}

// A valid save with enough entries to span several pages, closed so the WAL is folded back
// into the main file and the file on its own is the whole save.
std::string MakeValidSaveBytes(const fs::path& file) {
  {
    // 400 entries of 100 characters come to more than 40000 bytes. With pages of 4096 bytes that
    // is about ten, enough for the tests that damage a page behind the first.
    auto store = OpenSqlitePreferenceStore(file);
    for (int i = 0; i < 400; ++i) {
      store->SetString("entry-" + std::to_string(i),
                       std::string(100, static_cast<char>('a' + i % 26)));
    }
  }
  std::string bytes = ReadBytes(file);
  fs::remove(file);
  return bytes;
}

// Reads the page size from offset 16 of the SQLite header, two bytes with the high one first: 0x10
// 0x00 is 4096. The value 1 means 65536, which does not fit in two bytes. The casts keep bytes
// above 0x7F from turning negative.
size_t PageSize(const std::string& save) {
  const unsigned raw =
      (static_cast<unsigned char>(save[16]) << 8) | static_cast<unsigned char>(save[17]);
  return raw == 1 ? 65536 : raw;
}

// Overwrites every occurrence of `from` with `to` of the same length, so record sizes hold.
std::optional<std::string> Patch(std::string bytes, std::string_view from, std::string_view to) {
  // Text that is not found gives no result instead of unchanged bytes. If the store's table
  // definition is ever reworded, the test then stops with a clear message and does not go on with
  // an undamaged save.
  if (from.size() != to.size() || bytes.find(from) == std::string::npos) return std::nullopt;
  // The search resumes where the replacement was just put, so the two texts must differ or the
  // same place would be found forever.
  for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at)) {
    bytes.replace(at, to.size(), to);
  }
  return bytes;
}

TEST_F(SqlitePreferenceStoreTest, UnreadableSavesAreRefusedAndLeftUntouched) {
  const std::string valid = MakeValidSaveBytes(SaveFile("template"));
  ASSERT_GT(valid.size(), 4 * PageSize(valid)) << "the template save should span several pages";

  std::string garbage(8192, '\0');
  // A fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 noise(1234);
  std::generate(garbage.begin(), garbage.end(), [&] { return static_cast<char>(noise()); });
  std::string damagedPage = valid;
  // Overwrites the third page, bytes 8192 to 12287 with pages of 4096. The first page with its
  // header and table definition stays whole, so the file still looks like a database and the
  // damage has to be searched for.
  std::fill_n(damagedPage.begin() + static_cast<std::ptrdiff_t>(2 * PageSize(valid)),
              PageSize(valid), '\xA5');
  std::string newerFormat = valid;
  newerFormat[63] = 99;  // user_version, a big-endian int at offset 60 of the header

  struct UnreadableCase {
    const char* Name;
    std::optional<std::string> Bytes;
    const char* Reason;
  };
  // The definition of a table is kept as text inside the file, which is why patching words changes
  // the schema. Each replacement has the length of the original: "WITHOUT ROWID" is padded with 8
  // spaces to the 21 characters of "STRICT, WITHOUT ROWID".
  const UnreadableCase cases[] = {
      {"random bytes", garbage, "not a database"},
      {"a short text file", std::string("my high scores\n"), "not a database"},
      {"truncated to half", valid.substr(0, valid.size() / 2), "malformed"},
      {"a page overwritten", damagedPage, "damaged"},
      {"a newer format", newerFormat, "newer version"},
      {"renamed value column", Patch(valid, "value ANY", "worth ANY"), "wrong columns"},
      {"not a strict table", Patch(valid, "STRICT, WITHOUT ROWID", "WITHOUT ROWID        "),
       "STRICT"},
      {"another program's database", Patch(valid, "prefs", "other"), "without a preference table"},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Stops if a patch found nothing to replace.
    ASSERT_TRUE(c.Bytes.has_value()) << "could not build the damaged file";
    const fs::path file = SaveFile(std::string("case-") + c.Name);
    fs::create_directories(file.parent_path());
    WriteBytes(file, *c.Bytes);
    // Twice: a first attempt must not have "repaired" the file into something openable.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        OpenSqlitePreferenceStore(file);
        ADD_FAILURE() << "opened an unreadable save";
      } catch (const SaveStoreError& error) {
        const std::string message = error.what();
        // The message must name the file, say that it is not a readable save and give the reason,
        // so all three parts are looked for.
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find("is not a readable save"), std::string::npos) << message;
        EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
      }
    }
    // Refusing a save must leave its bytes alone, since they may be all the player has left.
    // Comparing inside EXPECT_TRUE avoids printing whole files.
    EXPECT_TRUE(ReadBytes(file) == *c.Bytes) << "the save was modified";
  }
}

// Writes k0, k1, ... to the store at `file` and, after each Set returns, the index to `fd`.
// Never returns: the parent kills it.
[[noreturn]] void RunWriterChild(const fs::path& file, int fd) {
  // Catches everything, because an exception leaving this function would carry on into the test
  // framework inside the child and run it a second time there.
  try {
    auto store = OpenSqlitePreferenceStore(file);
    for (int32_t i = 0;; ++i) {
      // The value follows from the key, so the parent can check it without being told: k5 must
      // hold 5 * 7 + 3 = 38.
      store->SetInt("k" + std::to_string(i), i * 7 + 3);
      // The index is sent only after SetInt returned, so a received index stands for a write the
      // store has promised to keep. Four bytes go into a pipe as one piece, so a kill cannot leave
      // half an index.
      if (::write(fd, &i, sizeof i) != sizeof i) ::_exit(3);
    }
  } catch (...) {
    ::_exit(2);
  }
}

// Reads indices from the writer until `count` have arrived, the pipe closes or `timeoutMs`
// passes with nothing new. Returns false on a timeout.
bool ReadIndices(int fd, size_t count, std::vector<int32_t>& indices, int timeoutMs) {
  // Holds bytes that do not yet make a whole index. If 10 bytes arrive, two indices are taken and
  // 2 bytes wait for the next read.
  std::string pending;
  while (indices.size() < count) {
    pollfd ready{fd, POLLIN, 0};
    // The timeout starts again on each round, so a slow writer that still makes progress is not
    // given up.
    if (::poll(&ready, 1, timeoutMs) <= 0) return false;
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A closed pipe counts as success even when fewer than the wanted indices came. A read can
    // also bring more than were asked for, so callers must look at the vector's size.
    if (got <= 0) return true;
    pending.append(buffer, static_cast<size_t>(got));
    size_t whole = pending.size() / sizeof(int32_t);
    for (size_t i = 0; i < whole; ++i) {
      int32_t index;
      // Copied with memcpy because the bytes in the string need not be aligned for an int32_t.
      std::memcpy(&index, pending.data() + i * sizeof index, sizeof index);
      indices.push_back(index);
    }
    pending.erase(0, whole * sizeof(int32_t));
  }
  return true;
}

// Checks that a write is durable once Set has returned, by killing a writing process at different
// moments and opening what it left.
TEST_F(SqlitePreferenceStoreTest, EveryReportedWriteSurvivesSigkill) {
  struct KillCase {
    size_t ReportsBeforeKill;
    int ExtraDelayUs;
  };
  // From "before the file exists" to "thousands of writes in, past a WAL checkpoint".
  const KillCase cases[] = {{0, 0}, {1, 0}, {1, 173}, {50, 31}, {400, 0}, {1500, 511}, {5000, 97}};
  for (size_t run = 0; run < std::size(cases); ++run) {
    const KillCase& c = cases[run];
    SCOPED_TRACE("kill after " + std::to_string(c.ReportsBeforeKill) + " reports + " +
                 std::to_string(c.ExtraDelayUs) + " us");
    const fs::path file = SaveFile("kill-" + std::to_string(run));
    // Each side closes the end it does not use. If the parent kept the write end open, the pipe
    // would never report its end and the drain after the kill would run into its timeout.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      RunWriterChild(file, fds[1]);
    }
    ::close(fds[1]);
    std::vector<int32_t> reported;
    // The result is only stored here and checked after the child has been killed and waited for.
    // An assertion at this point would leave the writer running.
    const bool inTime = ReadIndices(fds[0], c.ReportsBeforeKill, reported, 20000);
    if (c.ExtraDelayUs > 0) ::usleep(static_cast<useconds_t>(c.ExtraDelayUs));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waiting until the child is gone also means its file locks are released before the save is
    // opened again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The writer is gone, so this drains whatever it reported before dying and then hits EOF.
    ReadIndices(fds[0], std::numeric_limits<size_t>::max(), reported, 20000);
    ::close(fds[0]);
    ASSERT_TRUE(inTime) << "the writer stalled";
    // A writer that ended through an exit code or another signal would prove nothing about being
    // killed, so that is a failure of its own.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended by itself with status " << status;

    // The reports must be 0, 1, 2 and so on without a gap, because the checks below treat their
    // count as the number of kept writes.
    for (size_t i = 0; i < reported.size(); ++i) ASSERT_EQ(reported[i], static_cast<int32_t>(i));
    auto store = OpenSqlitePreferenceStore(file);
    // Writes commit in order, so the survivors are k0..k(m-1): every reported write, plus at
    // most the one whose Set had returned but whose report had not been sent.
    const size_t present = store->AllEntries().size();
    EXPECT_GE(present, reported.size());
    // After 50 reports the save may hold 50 or 51 entries. More would mean the writer went on
    // without reporting.
    EXPECT_LE(present, reported.size() + 1);
    // Goes by index and not by the order of AllEntries, where "k10" comes before "k2".
    for (size_t i = 0; i < present; ++i) {
      const std::string key = "k" + std::to_string(i);
      ASSERT_TRUE(store->HasKey(key)) << key;
      ASSERT_EQ(store->GetInt(key, -1), static_cast<int32_t>(i) * 7 + 3) << key;
    }
  }
}

TEST_F(SqlitePreferenceStoreTest, WriteFailureNamesFileAndKeyAndKeepsTheOldValue) {
  const fs::path file = SaveFile();
  OpenSqlitePreferenceStore(file)->SetString("kept", "old");
  // The child lowers its own file size limit so the WAL cannot grow, as on a full disk.
  enum ChildResult {
    // The child's exit code carries one of these values, and the parent uses it as an index into
    // kMeanings, so both lists must stay in the same order.
    kPassed = 0,
    kNeverFailed,
    kMessageLacksFile,
    kMessageLacksKey,
    kFailedWriteVisible,
    kOldValueLost,
    kUnusableAfterFailure,
    kUnexpectedError,
  };
  // The size limit applies to a whole process, so it is set in a child and leaves the test program
  // alone.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ChildResult result = kUnexpectedError;
    try {
      auto store = OpenSqlitePreferenceStore(file);
      ::signal(SIGXFSZ, SIG_IGN);
      // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
      // ignored the write fails with an error instead, which is what the store has to deal with.
      rlimit limit{};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      // Only the soft limit is lowered below. The hard one stays, so the child can raise the soft
      // limit again without special rights.
      const rlimit original = limit;
      limit.rlim_cur = 256 * 1024;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      result = kNeverFailed;
      const std::string big(64 * 1024, 'z');
      // Each round adds 64 KiB, so the 256 KiB limit is reached after about four. The 64 rounds
      // only keep the loop finite if no write ever fails.
      for (int i = 0; i < 64 && result == kNeverFailed; ++i) {
        const std::string key = "big-" + std::to_string(i);
        try {
          // By the time a big write fails, "new" is the last value that was stored well, so that
          // is what must survive and not the first "old".
          store->SetString("kept", "new");
          store->SetString(key, big);
        } catch (const SaveStoreError& error) {
          const std::string message = error.what();
          if (message.find(file.string()) == std::string::npos) {
            result = kMessageLacksFile;
          } else if (message.find("\"" + key + "\"") == std::string::npos) {
            // The key is searched for with its quotes, so "big-1" is not found inside "big-10".
            result = kMessageLacksKey;
          } else if (store->HasKey(key)) {
            // What the file refused must not appear in the cache either, or the game would see a
            // value that is gone after a restart.
            result = kFailedWriteVisible;
          } else if (store->GetString("kept") != "new") {
            result = kOldValueLost;
          } else {
            ::setrlimit(RLIMIT_FSIZE, &original);
            // With the limit lifted, the same open store must accept writes again: a failure may
            // not leave it stuck in a broken transaction.
            store->SetString("after", "ok");
            result = store->GetString("after") == "ok" ? kPassed : kUnusableAfterFailure;
          }
        }
      }
    } catch (...) {
      // Any surprise becomes an exit code, since the child must not return into the test
      // framework.
      result = kUnexpectedError;
    }
    ::_exit(result);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  const char* const kMeanings[] = {"passed",
                                   "no write failed",
                                   "message lacks the file",
                                   "message lacks the key",
                                   "failed write visible",
                                   "last good value lost",
                                   "store unusable after the failure",
                                   "unexpected error"};
  const int code = WEXITSTATUS(status);
  EXPECT_EQ(code, kPassed) << (code < static_cast<int>(std::size(kMeanings)) ? kMeanings[code]
                                                                             : "unknown");
  // And on disk the failed writes left nothing behind.
  auto store = OpenSqlitePreferenceStore(file);
  // Read through a newly opened store, so this shows what reached the file and not what the child
  // had in its cache.
  ExpectStored(*store, "kept", std::string("new"));
  ExpectStored(*store, "after", std::string("ok"));
}

// Every file of a folder with its bytes, to show that something left a folder as it was. The
// "-shm" index is scratch memory any reader of a log may rebuild: only its presence counts.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // The map is sorted by name, so two snapshots are equal exactly when the same names hold the
  // same recorded bytes, whatever order the folder is listed in.
  std::map<std::string, std::string> files;
  // A folder that does not exist gives an empty map, not an exception.
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    files[name] = name.ends_with("-shm") ? std::string() : ReadBytes(entry.path());
  }
  return files;
}

// A save as a killed game leaves it: the main file and a log holding its latest writes.
void MakeSaveWithLog(const fs::path& file) {
  // Only a process that ends without closing its store leaves a log behind, so the save is written
  // in a child that goes out through _exit, which runs no destructors.
  const pid_t child = ::fork();
  if (child == 0) {
    try {
      auto store = OpenSqlitePreferenceStore(file);
      for (int i = 0; i < 20; ++i) store->SetInt("k" + std::to_string(i), i);
      ::_exit(0);  // the store is never closed, so its log is not folded back in
    } catch (...) {
      ::_exit(2);
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Makes sure there is a log at all. Without it the cases built on this helper would test an
  // ordinary closed save.
  ASSERT_GT(fs::file_size(file.string() + "-wal"), 0u);
}

// Uses SQLite directly, which leaves a well-formed database that merely lacks the table.
void DropTable(const fs::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "DROP TABLE prefs", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// SQLite takes an empty file for an empty database (and then throws away a log beside it), so
// each of these would silently become a new save, losing the player's game.
TEST_F(SqlitePreferenceStoreTest, AnEmptyOrEmptiedSaveIsRefusedAndNotMadeNew) {
  struct Case {
    const char* Name;
    std::function<void(const fs::path&)> Make;
    const char* Reason;
  };
  const Case cases[] = {
      {"an empty file", [](const fs::path& file) { WriteBytes(file, ""); },
       "the file is empty (0 bytes)"},
      {"an empty file beside its log",
       [](const fs::path& file) {
         // The log still holds the writes at this point; only the main file is cut to nothing.
         MakeSaveWithLog(file);
         fs::resize_file(file, 0);
       },
       "the file is empty (0 bytes) and its write-ahead log cannot be read without it"},
      {"a log without its main file",
       [](const fs::path& file) {
         MakeSaveWithLog(file);
         fs::remove(file);
       },
       "the file is missing but its write-ahead log"},
      {"a save whose table was dropped",
       [](const fs::path& file) {
         OpenSqlitePreferenceStore(file)->SetInt("TurnNum", 4);
         DropTable(file);
       },
       "it is a database without a preference table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = SaveFile(std::string("case-") + c.Name);
    fs::create_directories(file.parent_path());
    c.Make(file);
    // Taken after the damage was made, so later differences can only come from trying to open the
    // save.
    const auto before = Snapshot(file.parent_path());
    // Both ways of opening must refuse with the same words. Writing access comes first, so if it
    // made a new save the folder check would catch it before the second attempt.
    for (StoreAccess access : {StoreAccess::ReadWrite, StoreAccess::ReadOnly}) {
      try {
        OpenSqlitePreferenceStore(file, access);
        ADD_FAILURE() << "opened as a save";
      } catch (const SaveStoreError& error) {
        EXPECT_THAT(error.what(),
                    ::testing::HasSubstr(file.string() + " is not a readable save: " + c.Reason));
      }
      EXPECT_TRUE(Snapshot(file.parent_path()) == before) << "the folder was changed";
    }
  }
}

TEST_F(SqlitePreferenceStoreTest, ReadOnlyAccessNeverCreatesOrChangesASave) {
  const fs::path closed = SaveFile("closed");
  OpenSqlitePreferenceStore(closed)->SetString("PlayerParty_SaveName", "Reformist");
  // The last entry written here is k19. It reached the log of a process that never closed its
  // store, so a reader must take the log into account to find it.
  const fs::path killed = SaveFile("killed");
  MakeSaveWithLog(killed);
  struct Case {
    const char* Name;
    fs::path File;
    std::string Key;
  };
  const Case cases[] = {{"a closed save", closed, "PlayerParty_SaveName"},
                        {"a save whose latest writes are in its log", killed, "k19"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto before = Snapshot(c.File.parent_path());
    {
      // The store is closed before the folder is compared. Closing the last connection normally
      // folds the log into the main file and removes it, and read-only access must not do that.
      auto store = OpenSqlitePreferenceStore(c.File, StoreAccess::ReadOnly);
      EXPECT_TRUE(store->HasKey(c.Key));
      EXPECT_THROW(store->SetInt("written", 1), SaveStoreError);
      EXPECT_THROW(store->DeleteKey(c.Key), SaveStoreError);
    }
    EXPECT_TRUE(Snapshot(c.File.parent_path()) == before) << "the folder was changed";
  }
  const fs::path missing = SaveFile("missing");
  EXPECT_THROW(OpenSqlitePreferenceStore(missing, StoreAccess::ReadOnly), SaveStoreError);
  // Not even the folder may be created for a save that is not there.
  EXPECT_FALSE(fs::exists(missing.parent_path()));
}

TEST_F(SqlitePreferenceStoreTest, ANewSaveIsPutInPlaceWithItsTableAndNothingBeside) {
  const fs::path file = SaveFile();
  {
    auto store = OpenSqlitePreferenceStore(file);
    EXPECT_TRUE(store->AllEntries().empty());
  }
  // Once the store is closed, the save must be the only file in its folder, with no log, index or
  // temporary file beside it.
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Snapshot(file.parent_path())) names.push_back(name);
  EXPECT_EQ(names, std::vector<std::string>{kPreferenceFileName});
  // Nothing was written to this save, yet it opens read-only, so its table must have been made
  // when it was created.
  EXPECT_NO_THROW(OpenSqlitePreferenceStore(file, StoreAccess::ReadOnly));
}

// "database is locked" and "unable to open database file" name neither the lock nor the folder;
// the message must say which it is, so the player knows what to do.
TEST_F(SqlitePreferenceStoreTest, ASaveThatCannotBeOpenedSaysWhy) {
  const fs::path file = SaveFile();
  OpenSqlitePreferenceStore(file)->SetInt("TurnNum", 2);
  {
    // Another program holding the whole file, as an editor or a second game would.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // The open transaction with an uncommitted row keeps the lock held while the store tries to
    // open the file.
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "INSERT INTO prefs VALUES('x', 0, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    try {
      OpenSqlitePreferenceStore(file);
      ADD_FAILURE() << "opened a locked save";
    } catch (const SaveStoreError& error) {
      EXPECT_THAT(error.what(), ::testing::HasSubstr(file.string() + " cannot be opened: another "
                                                                     "program holds it locked"));
    }
    // The rollback takes the added row out again, so the save is left as it was.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }

  // A folder the game may not write, with and without a save in it. Root may write anywhere,
  // so the attempt runs in a child that gives up root first.
  const fs::path shut = Temp.Path() / "shut";
  fs::create_directories(shut);
  OpenSqlitePreferenceStore(shut / "old" / kPreferenceFileName)->SetInt("TurnNum", 3);
  // The save file itself is open to everyone, so the only thing in the way is the folder, where
  // SQLite has to create its log.
  fs::permissions(shut / "old" / kPreferenceFileName, fs::perms::all);
  for (const fs::path& folder : {shut, shut / "old"})
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  for (const char* name : {"new", "old"}) {
    SCOPED_TRACE(name);
    // "new" has no save yet and lies directly in the shut folder; "old" is the save made above.
    // Both must fail with the same explanation.
    const fs::path target =
        (std::string(name) == "new" ? shut : shut / "old") / kPreferenceFileName;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      // The group is changed before the user, because a process that has given up root may no
      // longer change its group. Exit code 3 tells the parent that giving it up failed.
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
      // A user who is not root owns the folder and could write to it, so that right is removed
      // here. After root was given up the call is refused, since the folder belongs to root, and
      // the error is ignored because others have no write right anyway.
      if (::geteuid() != 0) {
        std::error_code ignored;
        fs::permissions(target.parent_path(), fs::perms::owner_write, fs::perm_options::remove,
                        ignored);
      }
      // Sent as it stands if the save opens after all, so the parent's failure shows "opened" in
      // place of an error text.
      std::string message = "opened";
      try {
        OpenSqlitePreferenceStore(target);
      } catch (const SaveStoreError& error) {
        message = error.what();
      }
      if (::write(fds[1], message.data(), message.size()) < 0) ::_exit(4);
      ::_exit(0);
    }
    ::close(fds[1]);
    std::string message;
    char buffer[512];
    // Reads until the child closes its end, and does so before waiting for it, so a child with
    // much to write cannot block on a full pipe.
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
      message.append(buffer, static_cast<size_t>(got));
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_THAT(message, ::testing::HasSubstr(target.string() + " cannot be opened: the folder " +
                                              target.parent_path().string() +
                                              " cannot be written (Permission denied)"));
  }
}

// ---- Where saves live ----------------------------------------------------------------------

// Sets or clears one environment variable for its lifetime.
class ScopedEnv {
 public:
  // The old value is copied into a string, because the pointer from getenv may stop being valid
  // once the variable changes. A null value removes the variable, while an empty string sets it to
  // empty; the test below needs both.
  ScopedEnv(const char* name, const char* value) : Name(name) {
    if (const char* old = std::getenv(name)) Previous = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // Puts back the old value, or removes the variable if there was none, so one case cannot affect
  // the next or another test.
  ~ScopedEnv() {
    if (Previous) {
      ::setenv(Name, Previous->c_str(), 1);
    } else {
      ::unsetenv(Name);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the pointer is kept, so the name must live as long as this object, as a string literal
  // does.
  const char* Name;
  std::optional<std::string> Previous;
};

// XDG_DATA_HOME comes first, then .local/share under HOME, then a folder in the current directory.
// An empty variable counts the same as one that is not set.
TEST(DefaultUserDataFolderTest, FollowsXdgThenHome) {
  struct EnvCase {
    const char* DataHome;
    const char* Home;
    fs::path Expected;
  };
  const EnvCase cases[] = {
      {"/xdg/data", "/home/player", "/xdg/data/tolvaris"},
      {"", "/home/player", "/home/player/.local/share/tolvaris"},
      {nullptr, "/home/player", "/home/player/.local/share/tolvaris"},
      {nullptr, "", "./tolvaris-data"},
      {nullptr, nullptr, "./tolvaris-data"},
  };
  for (const EnvCase& c : cases) {
    // A null pointer cannot be added to a string, so an unset variable is shown by a word of its
    // own.
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.DataHome ? c.DataHome : "(unset)") +
                 " HOME=" + (c.Home ? c.Home : "(unset)"));
    // Both variables are set for each row, even to nothing, so the result does not depend on the
    // environment the tests were started in.
    ScopedEnv dataHome("XDG_DATA_HOME", c.DataHome);
    ScopedEnv home("HOME", c.Home);
    EXPECT_EQ(DefaultUserDataFolder(), c.Expected);
  }
}

}  // namespace
}  // namespace engine
