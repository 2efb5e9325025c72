#pragma once

#include <string>
#include <vector>

#include "Certifier.h"
#include "PuzzleSet.h"

namespace pelk::tools {

// Writes the designed set as the game's data files under an assets folder: puzzles, stages, groups, completion
// list, themes, sound groups, and the certificates of every gold count. Owned by the generator's main.
class SetWriter {
public:
    explicit SetWriter(std::string assetsDir) : _assets(std::move(assetsDir)) {}

    // Stamps each staged puzzle's counts from its gold; the two hardest places get the wider bronze.
    static void grade(std::vector<DesignedStage>& stages);

    bool writePuzzles(const std::vector<DesignedStage>& stages) const;
    bool writeStagesAndGroups(const std::vector<DesignedStage>& stages) const;
    bool writeThemesAndSounds() const;
    bool writeCertificates(const std::vector<DesignedStage>& stages, const std::vector<Certificate>& certificates,
                           double totalSeconds) const;

private:
    bool write(const std::string& relativePath, const std::string& text) const;

    std::string _assets;
};

}  // namespace pelk::tools
