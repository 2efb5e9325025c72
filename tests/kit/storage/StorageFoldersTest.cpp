/*
 * Checks how a storage folder is found: a path set in the program comes first, then the folder's
 * environment variable, then a default built from the user's directories and the application id.
 * The answer follows changes at once, so the tests alter settings and variables between calls and
 * ask again. A scoped guard puts each variable back, and the variables behind the defaults point
 * into a temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "kit/storage/StorageFolders.h"
#include "kit/sys/ApplicationId.h"
#include "TemporaryFolders.h"

namespace {

using kit::StorageFolder;
using kit::StorageFolders;

// Sets an environment variable for one scope.
class ScopedEnvironment {
public:
    // An empty value removes the variable for the scope, which is not the same as setting it to
    // empty text.
    ScopedEnvironment(std::string name, const std::optional<std::string>& value) : _name(std::move(name)) {
        // Copied into a string before the change, because setenv can make the pointer from getenv
        // invalid.
        if (const char* old = std::getenv(_name.c_str())) _old = old;
        if (value) ::setenv(_name.c_str(), value->c_str(), 1);
        else ::unsetenv(_name.c_str());
    }
    // An empty _old means that the variable did not exist, so it is removed again. Guards on one
    // variable may nest, since inner scopes end first and each restores what it found.
    ~ScopedEnvironment() {
        if (_old) ::setenv(_name.c_str(), _old->c_str(), 1);
        else ::unsetenv(_name.c_str());
    }
    // A copy would restore the variable a second time, possibly over a later change.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string _name;
    std::optional<std::string> _old;
};

TEST(StorageFolders, settingWinsOverEnvironmentWhichWinsOverTheMachine) {
    kittest::TemporaryFolders temporary;
    const auto root = temporary.root;
    // The machine's own folders are made when asked for: keep them inside the test's folder.
    ScopedEnvironment home("HOME", root.string());
    ScopedEnvironment dataHome("XDG_DATA_HOME", (root / "data").string());
    ScopedEnvironment cacheHome("XDG_CACHE_HOME", (root / "cache-home").string());
    for (auto folder : {StorageFolder::Application, StorageFolder::ApplicationStorage, StorageFolder::Cache,
                        StorageFolder::Documents}) {
        // The TemporaryFolders object above has set all four paths, and a set path would hide both
        // the environment and the default.
        StorageFolders::setPath(folder, std::nullopt);
        // Removes a value that the caller's shell may have set, so that the next lookup reaches
        // the default.
        ScopedEnvironment environment(StorageFolders::environmentVariable(folder), std::nullopt);
        const auto machine = StorageFolders::path(folder);
        EXPECT_FALSE(machine.empty());
        {
            ScopedEnvironment set(StorageFolders::environmentVariable(folder), (root / "from-env").string());
            EXPECT_EQ(StorageFolders::path(folder), root / "from-env");
            StorageFolders::setPath(folder, root / "from-setting");
            EXPECT_EQ(StorageFolders::path(folder), root / "from-setting");
            EXPECT_EQ(StorageFolders::resolve(folder, "PELK/options"), root / "from-setting" / "PELK/options");
            StorageFolders::setPath(folder, std::nullopt);
            EXPECT_EQ(StorageFolders::path(folder), root / "from-env");
        }
        // The inner guard has removed the variable again, so the answer is the default found at
        // the start.
        EXPECT_EQ(StorageFolders::path(folder), machine);
    }
}

TEST(StorageFolders, machineFoldersFollowTheApplicationIdAndTheUserDirectories) {
    kittest::TemporaryFolders temporary;
    for (auto folder : {StorageFolder::ApplicationStorage, StorageFolder::Cache, StorageFolder::Documents}) {
        StorageFolders::setPath(folder, std::nullopt);
    }
    ScopedEnvironment noStorage("PELK_STORAGE_DIR", std::nullopt);
    ScopedEnvironment noCache("PELK_CACHE_DIR", std::nullopt);
    ScopedEnvironment noDocuments("PELK_DOCUMENTS_DIR", std::nullopt);
    // A value from the user's own session would otherwise decide where the documents lie.
    ScopedEnvironment noXdgDocuments("XDG_DOCUMENTS_DIR", std::nullopt);
    ScopedEnvironment home("HOME", temporary.root.string());
    ScopedEnvironment dataHome("XDG_DATA_HOME", (temporary.root / "data").string());
    ScopedEnvironment cacheHome("XDG_CACHE_HOME", (temporary.root / "cache-home").string());
    ScopedEnvironment configHome("XDG_CONFIG_HOME", (temporary.root / "config").string());

    kit::ApplicationId::setId("pelk-test-install");
    const auto storage = StorageFolders::path(StorageFolder::ApplicationStorage);
    const auto cache = StorageFolders::path(StorageFolder::Cache);
    // The id is shared by the whole program, so it is cleared as soon as both paths have been
    // taken.
    kit::ApplicationId::setId(std::nullopt);

    // A search, not a comparison: the storage folder may lie deeper than data/pelk-test-install,
    // while the cache folder must match exactly.
    EXPECT_NE(storage.string().find((temporary.root / "data" / "pelk-test-install").string()), std::string::npos);
    EXPECT_EQ(cache, temporary.root / "cache-home" / "pelk-test-install");
    // There is no user-dirs.dirs under config yet, so the answer falls back to Documents under
    // HOME.
    EXPECT_EQ(StorageFolders::path(StorageFolder::Documents), temporary.root / "Documents");

    // No assets lie beside the test program, so the source tree's serve.
    StorageFolders::setPath(StorageFolder::Application, std::nullopt);
    ScopedEnvironment noAssets("PELK_ASSETS_DIR", std::nullopt);
    EXPECT_EQ(StorageFolders::path(StorageFolder::Application), std::filesystem::path(PELK_SOURCE_DIR) / "assets");

    std::filesystem::create_directories(temporary.root / "config");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the lookup below reads it.
    std::ofstream(temporary.root / "config" / "user-dirs.dirs") << "# written by a test\n"
                                                                  << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    // The comment line is skipped and $HOME is replaced by the test's folder, giving Papers under
    // temporary.root.
    EXPECT_EQ(StorageFolders::path(StorageFolder::Documents), temporary.root / "Papers");
}

}  // namespace
