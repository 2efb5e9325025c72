#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/xml/XmlDocument.h"

namespace pelk::test {

inline std::filesystem::path assetsDir() { return std::filesystem::path(PELK_SOURCE_DIR) / "assets"; }

inline std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One shipped XML file, parsed; the document owns the elements read from it.
struct ShippedFile {
    std::filesystem::path path;
    kit::XmlDocument document;
};

// Every XML file under a folder of assets/, in path order so that failures read the same on every run.
inline std::vector<ShippedFile> shippedFiles(const std::string& folder) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assetsDir() / folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<ShippedFile> files;
    for (const auto& path : paths) files.push_back({path, kit::XmlDocument::parse(readText(path))});
    return files;
}

// The stage table the shipped files must follow.
struct StageRow {
    std::string name;
    double order;
    std::string theme;
    int colours;
    std::string group;
};

inline const std::vector<StageRow>& stageTable() {
    static const std::vector<StageRow> rows = {
        {"A", 1, "theme1_three", 3, "GroupClassic"}, {"B", 2, "theme2", 4, "GroupClassic"},
        {"C", 3, "theme3", 4, "GroupClassic"},       {"D", 4, "theme4", 4, "GroupClassic"},
        {"E", 5, "theme1", 4, "GroupClassic"},       {"5C1", 1, "theme5Col", 5, "GroupPremium"},
        {"Pat1", 2, "themePat2", 4, "GroupPremium"}, {"Conv", 1, "themeConv", 5, "GroupPremium"},
    };
    return rows;
}

}  // namespace pelk::test
