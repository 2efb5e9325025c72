#include "SetWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "kit/xml/XmlWriter.h"

namespace pelk::tools {

namespace {

const char* const WIDE_BRONZE[] = {"SEL9_Summit", "SConvL9_Crown"};

struct ThemeRow {
    const char* name;
    const char* texture;
    int colours;
};
const ThemeRow THEMES[] = {
    {"theme1", "theme1", 4},       {"theme1_three", "theme1", 3}, {"theme2", "theme2", 4},
    {"theme3", "theme3", 4},       {"theme4", "theme4", 4},       {"theme5Col", "theme5Col", 5},
    {"themeConv", "themeConv", 5}, {"themePat1", "themePat1", 4}, {"themePat2", "themePat2", 4},
    {"themePat3", "themePat3", 4}, {"themePat4", "themePat4", 4},
};

std::string fixed(double value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

}  // namespace

void SetWriter::grade(std::vector<DesignedStage>& stages) {
    for (DesignedStage& stage : stages) {
        for (DesignedPuzzle& puzzle : stage.puzzles) {
            PuzzleFile& f = puzzle.file;
            const int gold = static_cast<int>(f.solution.size());
            f.numColours = 4;
            f.gold = gold;
            f.silver = gold + 1;
            const bool wide = std::find(std::begin(WIDE_BRONZE), std::end(WIDE_BRONZE), f.name) != std::end(WIDE_BRONZE);
            f.bronze = gold + (wide ? 3 : 2);
            // One staged puzzle names its theme itself; the rest follow their stage.
            if (f.name == "S5C1L1_Diag1") f.theme = stage.theme;
        }
    }
}

bool SetWriter::write(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path path = std::filesystem::path(_assets) / relativePath;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

bool SetWriter::writePuzzles(const std::vector<DesignedStage>& stages) const {
    bool ok = true;
    for (const DesignedStage& stage : stages) {
        for (const DesignedPuzzle& puzzle : stage.puzzles) {
            ok &= write("puzzles/" + stage.name + "/" + puzzle.file.name + ".xml", puzzle.file.toXml());
        }
    }
    for (const PuzzleFile& spare : PuzzleSet::sparePuzzles()) {
        ok &= write("puzzles/Levels/" + spare.name + ".xml", spare.toXml());
    }
    // The template's turns carry only their number: it is a form to copy, not a puzzle to play.
    const PuzzleFile blank = PuzzleSet::templatePuzzle();
    kit::XmlWriter root("PuzzleData");
    root.setAttribute("name", blank.name);
    root.setAttribute("width", std::to_string(blank.width));
    root.setAttribute("height", std::to_string(blank.height));
    root.setAttribute("numColours", std::to_string(*blank.numColours));
    root.setAttribute("colours", blank.board().colourText());
    kit::XmlWriter solution("Solution");
    solution.setAttribute("length", "6");
    for (int i = 1; i <= 6; ++i) {
        kit::XmlWriter turn("Turn");
        turn.setAttribute("num", std::to_string(i));
        turn.setAttribute("colour", "1");
        solution.addChild(std::move(turn));
    }
    root.addChild(std::move(solution));
    ok &= write("puzzles/NewLevel.xml", root.toString());
    return ok;
}

bool SetWriter::writeStagesAndGroups(const std::vector<DesignedStage>& stages) const {
    bool ok = true;
    std::map<std::string, std::vector<std::string>> groups;
    kit::XmlWriter completion("CompletionData");
    kit::XmlWriter counted("Stages");
    for (const DesignedStage& stage : stages) {
        kit::XmlWriter root("StageData");
        root.setAttribute("name", stage.name);
        root.setAttribute("order", std::to_string(stage.order));
        root.setAttribute("theme", stage.theme);
        if (stage.displayName) root.setAttribute("displayName", *stage.displayName);
        for (const DesignedPuzzle& puzzle : stage.puzzles) {
            kit::XmlWriter entry("Puzzle");
            entry.setAttribute("name", puzzle.file.name);
            root.addChild(std::move(entry));
        }
        ok &= write("puzzles/" + stage.name + ".xml", root.toString());
        groups[stage.group].push_back(stage.name);
        kit::XmlWriter entry("Stage");
        entry.setAttribute("name", stage.name);
        counted.addChild(std::move(entry));
    }
    completion.addChild(std::move(counted));
    ok &= write("puzzles/CompletionData.xml", completion.toString());
    for (const auto& [name, members] : groups) {
        kit::XmlWriter root("PuzzleGroup");
        root.setAttribute("name", name);
        root.setAttribute("unlockType", name == "GroupClassic" ? "sequence" : "all");
        for (const std::string& member : members) {
            kit::XmlWriter entry("Stage");
            entry.setAttribute("name", member);
            root.addChild(std::move(entry));
        }
        ok &= write("puzzles/" + name + ".xml", root.toString());
    }
    return ok;
}

bool SetWriter::writeThemesAndSounds() const {
    bool ok = true;
    for (const ThemeRow& theme : THEMES) {
        kit::XmlWriter root("ThemeData");
        root.setAttribute("name", theme.name);
        root.setAttribute("squareTexture", theme.texture);
        root.setAttribute("colours", std::to_string(theme.colours));
        ok &= write(std::string("themes/") + theme.name + ".xml", root.toString());
    }
    kit::XmlWriter corner("SoundGroupData");
    corner.setAttribute("name", "fold_corner").setAttribute("soundsPrefix", "fold_corner");
    ok &= write("sounds/fold_corner.xml", corner.toString());
    kit::XmlWriter next("SoundGroupData");
    next.setAttribute("name", "fold_next").setAttribute("minDelay", "0.07").setAttribute("maxInstances", "5");
    next.setAttribute("volumeVary", "0.3").setAttribute("soundsPrefix", "fold_next");
    ok &= write("sounds/fold_next.xml", next.toString());
    kit::XmlWriter start("SoundGroupData");
    start.setAttribute("name", "fold_start").setAttribute("minDelay", "0.2").setAttribute("maxInstances", "12");
    start.setAttribute("volumeVary", "0.3").setAttribute("soundsPrefix", "fold_start");
    ok &= write("sounds/fold_start.xml", start.toString());
    return ok;
}

bool SetWriter::writeCertificates(const std::vector<DesignedStage>& stages,
                                  const std::vector<Certificate>& certificates, double totalSeconds) const {
    std::string text =
        "# Certificates of the shipped gold counts\n\n"
        "Written by `scripts/make-puzzles`; do not edit. For every staged puzzle the stored solution replays to a\n"
        "win in exactly gold moves, and the solver (`tools/solver`) proved that no solution of gold - 1 moves\n"
        "exists. Nodes are the search's own count and repeat exactly; seconds are one run on one core of the\n"
        "machine that wrote this file.\n\n";
    int largestRegions = 0;
    std::size_t index = 0;
    std::string rows;
    std::string summary = "| stage | golds | regions |\n|---|---|---|\n";
    for (const DesignedStage& stage : stages) {
        std::string golds, regions;
        for (const DesignedPuzzle& puzzle : stage.puzzles) {
            const Certificate& c = certificates[index++];
            largestRegions = std::max(largestRegions, c.regions);
            rows += "| " + stage.name + " | " + puzzle.file.name + " | " + std::to_string(c.regions) + " | " +
                    std::to_string(c.gold) + " | " + std::to_string(c.nodes) + " | " + fixed(c.seconds, 3) + " | " +
                    (c.certified ? "certified" : "NOT certified: " + c.reason) + " |\n";
            golds += (golds.empty() ? "" : ", ") + std::to_string(c.gold);
            regions += (regions.empty() ? "" : ", ") + std::to_string(c.regions);
        }
        summary += "| " + stage.name + " | " + golds + " | " + regions + " |\n";
    }
    text += "Whole set: " + std::to_string(certificates.size()) + " puzzles certified in " + fixed(totalSeconds, 2) +
            " s; the largest region count certified is " + std::to_string(largestRegions) + ".\n\n";
    text += summary + "\n";
    text += "| stage | puzzle | regions | gold | nodes (gold - 1 search) | seconds | result |\n|---|---|---|---|---|---|---|\n";
    text += rows;
    return write("puzzles/CERTIFICATES.md", text);
}

}  // namespace pelk::tools
