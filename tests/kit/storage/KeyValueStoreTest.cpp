/*
 * Checks the key-value store against its file: what is written and when, what a later run reads
 * back, and what happens when the file is damaged or a write fails. KeyValueStore::forgetAll drops
 * the stores held in memory, so the next call to named reads the file again and stands in for a
 * new run of the program. A fault hook on the file rename counts the writes and, when it returns a
 * message, makes them fail. After forgetAll the tests fetch the store anew instead of using an
 * earlier reference.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TemporaryFolders.h"
#include "kit/storage/KeyValueStore.h"
#include "kit/storage/LocalFiles.h"
#include "kit/util/Log.h"

namespace {

using kit::KeyValueStore;
using kit::LocalFiles;

// Stores and the rename hook are shared by the whole process. The hook has to be cleared after a
// test because the lambdas set there refer to that test's local variables.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override { KeyValueStore::forgetAll(); }
    void TearDown() override {
        KeyValueStore::forgetAll();
        LocalFiles::setRenameFault({});
    }
    void writeStoreFile(const std::string& text) {
        // A failed assertion leaves just this helper, not the test that called it. The text
        // reaches a store when it is next loaded, so callers follow up with forgetAll.
        ASSERT_TRUE(LocalFiles::write(KeyValueStore::pathFor("pelk"), LocalFiles::Bytes(text.begin(), text.end())));
    }
    kittest::TemporaryFolders folders;
};

TEST_F(KeyValueStoreTest, valuesSetAreWrittenAtOnceAndReadBackNextRun) {
    auto& store = KeyValueStore::named("pelk");
    store.setNumber("totalPerfects", 7);
    // The file is there right after the first set, with no separate save.
    EXPECT_TRUE(LocalFiles::exists(KeyValueStore::pathFor("pelk")));
    store.setObjectMember("HintsPurchased", "SAL1_TwoSides", 2);
    // Quotes, angle brackets and an ampersand are markup in the file, so this name comes back
    // intact only if it is escaped.
    store.setObjectMember("HintsPurchased", "odd \"name\" <&>", 0.5);
    store.setText("note", "a & b");
    store.setNumber("gone", 1);
    store.remove("gone");

    KeyValueStore::forgetAll();
    auto& again = KeyValueStore::named("pelk");
    EXPECT_EQ(again.number("totalPerfects"), 7);
    EXPECT_EQ(again.object("HintsPurchased"),
              (KeyValueStore::Members{{"SAL1_TwoSides", 2}, {"odd \"name\" <&>", 0.5}}));
    EXPECT_EQ(again.text("note"), "a & b");
    EXPECT_FALSE(again.has("gone"));
    // Asked as the wrong kind, a value is absent.
    EXPECT_FALSE(again.object("totalPerfects"));
    EXPECT_FALSE(again.number("note"));
    // Each name has its own file.
    EXPECT_FALSE(KeyValueStore::named("other").has("totalPerfects"));
}

TEST_F(KeyValueStoreTest, aBatchHoldsTheWritesAndWritesTheFileOnceAtItsEnd) {
    int writes = 0;
    // An empty optional lets the rename go ahead, so this hook merely counts. One write of the
    // store makes one rename.
    LocalFiles::setRenameFault([&](const auto&) {
        ++writes;
        return std::optional<std::string>();
    });
    auto& store = KeyValueStore::named("pelk");
    {
        KeyValueStore::Batch outer(store);
        store.setNumber("totalPerfects", 3);
        {
            KeyValueStore::Batch inner(store);
            store.setObjectMember("HintsPurchased", "A1", 1);
            store.setObjectMember("HintsPurchased", "A2", 2);
        }
        // The end of the inner batch writes nothing while the outer one is still open.
        EXPECT_EQ(writes, 0);
        EXPECT_FALSE(LocalFiles::exists(KeyValueStore::pathFor("pelk")));
    }
    EXPECT_EQ(writes, 1);
    {
        KeyValueStore::Batch idle(store);
    }
    // A batch in which nothing changed leaves the file alone.
    EXPECT_EQ(writes, 1);
    KeyValueStore::forgetAll();
    auto& again = KeyValueStore::named("pelk");
    EXPECT_EQ(again.number("totalPerfects"), 3);
    EXPECT_EQ(again.object("HintsPurchased"), (KeyValueStore::Members{{"A1", 1}, {"A2", 2}}));
}

TEST_F(KeyValueStoreTest, aSetThatChangesNothingWritesNothingUnlessTheLastWriteFailed) {
    int writes = 0;
    bool isDiskFull = false;
    LocalFiles::setRenameFault([&](const auto&) {
        ++writes;
        return isDiskFull ? std::optional<std::string>("disk full") : std::nullopt;
    });
    auto& store = KeyValueStore::named("pelk");
    store.setNumber("totalPerfects", 3);
    store.setText("note", "a");
    store.setObject("unlocked", {{"first", 1}});
    store.setObjectMember("HintsPurchased", "A1", 1);
    // Outside a batch, each of the four sets above is a write of its own.
    ASSERT_EQ(writes, 4);
    store.setNumber("totalPerfects", 3);
    store.setText("note", "a");
    store.setObject("unlocked", {{"first", 1}});
    store.setObjectMember("HintsPurchased", "A1", 1);
    {
        KeyValueStore::Batch batch(store);
        store.setObjectMember("HintsPurchased", "A1", 1);
    }
    EXPECT_EQ(writes, 4);
    // A change of kind is a change.
    store.setText("totalPerfects", "3");
    // The key held the number 3 and now holds the text 3, so this counts as the fifth write.
    EXPECT_EQ(writes, 5);

    isDiskFull = true;
    kit::LogCapture log;
    store.setNumber("totalPerfects", 4);
    isDiskFull = false;
    // Memory already holds 4 from the failed attempt, so the value is unchanged, yet it must be
    // written because the file lacks it. The failed try was write six and this is write seven.
    store.setNumber("totalPerfects", 4);
    EXPECT_EQ(writes, 7);
    EXPECT_TRUE(store.lastWriteSucceeded());
    KeyValueStore::forgetAll();
    EXPECT_EQ(KeyValueStore::named("pelk").number("totalPerfects"), 4);
}

TEST_F(KeyValueStoreTest, objectMemberReplacesAValueThatIsNoObject) {
    auto& store = KeyValueStore::named("pelk");
    store.setNumber("HintsPurchased", 3);
    // The number stored under the key is discarded and an object with this one member takes its
    // place.
    store.setObjectMember("HintsPurchased", "SAL1_TwoSides", 1);
    EXPECT_EQ(store.object("HintsPurchased"), (KeyValueStore::Members{{"SAL1_TwoSides", 1}}));
}

TEST_F(KeyValueStoreTest, unreadableFileIsLoggedOnceAndKeptWhileTheStoreRunsInMemory) {
    const std::string oversized(KeyValueStore::MAX_FILE_BYTES + 1, ' ');
    // Four ways to be unreadable: markup cut off midway, a wrong root element, bytes that are no
    // markup, and a file one byte above the size limit.
    const std::string corrupt[] = {"<store><number key=\"a\" value=\"1\"", "<other/>", "\x01\x02\x03", oversized};
    for (const std::string& text : corrupt) {
        // Cut to 40 characters so a failure does not print the whole oversized text.
        SCOPED_TRACE(text.substr(0, 40));
        writeStoreFile(text);
        KeyValueStore::forgetAll();
        kit::LogCapture log;
        auto& store = KeyValueStore::named("pelk");
        // The cut-off text does contain an entry for this key, but nothing is taken from a file
        // that cannot be read to its end.
        EXPECT_FALSE(store.has("a"));
        EXPECT_TRUE(store.isFileKept());
        EXPECT_TRUE(log.contains("[KeyValueStore] pelk"));
        EXPECT_TRUE(log.contains("the file is kept"));
        store.setNumber("a", 2);
        store.setObjectMember("unlocked", "x", 1);
        EXPECT_EQ(store.number("a"), 2);
        // The sets work in memory but count as failed writes, because saving them would replace
        // the kept file. The comparison after this shows that its bytes are untouched.
        EXPECT_FALSE(store.lastWriteSucceeded());
        EXPECT_EQ(LocalFiles::read(KeyValueStore::pathFor("pelk")), LocalFiles::Bytes(text.begin(), text.end()));
    }
    // An empty file has nothing to lose.
    writeStoreFile("");
    KeyValueStore::forgetAll();
    KeyValueStore::named("pelk").setNumber("a", 1);
    EXPECT_TRUE(KeyValueStore::named("pelk").lastWriteSucceeded());
    // Entries that make no sense are skipped; the rest are kept.
    writeStoreFile("<store><number key=\"a\" value=\"x\"/><number value=\"2\"/><mystery key=\"m\"/>"
                   "<number key=\"b\" value=\"-2.5\"/></store>");
    KeyValueStore::forgetAll();
    auto& store = KeyValueStore::named("pelk");
    // Three entries are skipped: a number whose value is not numeric, a number without a key, and
    // an element of unknown kind.
    EXPECT_FALSE(store.has("a"));
    EXPECT_FALSE(store.has("m"));
    EXPECT_EQ(store.number("b"), -2.5);
    // Skipped entries do not make the file a kept one, so later sets are saved as usual.
    store.setNumber("c", 1);
    KeyValueStore::forgetAll();
    EXPECT_EQ(KeyValueStore::named("pelk").number("c"), 1);
}

TEST_F(KeyValueStoreTest, refusedTextLeavesTheStoreAsItWas) {
    kit::KeyValueStore store("memory");
    ASSERT_TRUE(store.readText("<store><number key=\"a\" value=\"1\"/></store>"));
    // The refused text sets the same key to 2 before it breaks off, so a store that applied
    // entries while parsing would no longer hold 1.
    EXPECT_FALSE(store.readText("<store><number key=\"a\" value=\"2\"/>"));
    EXPECT_FALSE(store.readText("<notAStore/>"));
    EXPECT_EQ(store.number("a"), 1);
    kit::KeyValueStore copy("copy");
    ASSERT_TRUE(copy.readText(store.toText()));
    // Writing, reading and writing again must give the same text, which shows that nothing is lost
    // or reordered on the way.
    EXPECT_EQ(copy.toText(), store.toText());
}

TEST_F(KeyValueStoreTest, failedWriteIsLoggedAndKeepsTheValueInMemoryAndTheOldFile) {
    auto& store = KeyValueStore::named("pelk");
    store.setNumber("totalPerfects", 1);
    // The first value was saved before this hook was set, so the file holds 1 when the next write
    // fails.
    LocalFiles::setRenameFault([](const auto&) { return std::optional<std::string>("disk full"); });
    kit::LogCapture log;
    store.setNumber("totalPerfects", 2);
    EXPECT_FALSE(store.lastWriteSucceeded());
    EXPECT_TRUE(log.contains("disk full"));
    EXPECT_EQ(store.number("totalPerfects"), 2);
    LocalFiles::setRenameFault({});
    KeyValueStore::forgetAll();
    // The new run sees 1, not 2: the failed write left the earlier file whole, and the newer value
    // lived in memory alone.
    EXPECT_EQ(KeyValueStore::named("pelk").number("totalPerfects"), 1);
}

}  // namespace
