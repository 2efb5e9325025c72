#include "kit/service/Analytics.h"

#include <fstream>

#include "kit/storage/LocalFiles.h"
#include "kit/storage/StorageFolders.h"

namespace kit {

std::filesystem::path Analytics::logPath() { return StorageFolders::resolve(StorageFolder::ApplicationStorage, LOG_FILE); }

bool Analytics::logEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    const auto path = logPath();
    LocalFiles::createDirectories(path.parent_path());
    std::ofstream out(path, std::ios::app);
    out << name;
    for (const auto& [key, value] : parameters) out << '\t' << key << '=' << value;
    out << '\n';
    return static_cast<bool>(out.flush());
}

}  // namespace kit
