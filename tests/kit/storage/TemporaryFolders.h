/*
 * Ties the paths held by StorageFolders to the life of one object. Those paths are global, so only
 * one object should be alive at a time: a second would redirect the first, and whichever ended
 * first would clear the paths of both.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "kit/storage/StorageFolders.h"

namespace kittest {

// Points the four storage folders at a fresh folder of their own for one test and removes it afterwards.
class TemporaryFolders {
public:
    TemporaryFolders() {
        static int counter = 0;
        // The process id separates test programs running side by side, and the counter separates
        // tests within one: the second object of process 812 gets pelk-kit-812-2.
        root = std::filesystem::temp_directory_path() /
               ("pelk-kit-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // An earlier process with the same id may have died before its cleanup.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        kit::StorageFolders::setPath(kit::StorageFolder::Application, root / "app");
        kit::StorageFolders::setPath(kit::StorageFolder::ApplicationStorage, root / "storage");
        kit::StorageFolders::setPath(kit::StorageFolder::Cache, root / "cache");
        kit::StorageFolders::setPath(kit::StorageFolder::Documents, root / "documents");
    }
    ~TemporaryFolders() {
        for (auto folder : {kit::StorageFolder::Application, kit::StorageFolder::ApplicationStorage,
                            kit::StorageFolder::Cache, kit::StorageFolder::Documents}) {
            kit::StorageFolders::setPath(folder, std::nullopt);
        }
        // With an error code remove_all does not throw for file errors; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TemporaryFolders(const TemporaryFolders&) = delete;
    TemporaryFolders& operator=(const TemporaryFolders&) = delete;

    std::filesystem::path root;
};

}  // namespace kittest
