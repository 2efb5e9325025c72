#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/data/PuzzleData.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Guard.h"
#include "kit/xml/XmlDocument.h"

namespace kit {
class Bitmap;
class Sound;
class SoundChannel;
class Texture;
class TextureAtlas;
}  // namespace kit

namespace pelk {

class LayoutData;
class MenuData;
class PuzzleData;
class SoundGroupData;
class StampData;
class ThemeData;

// The one store of everything found by name outside the theme atlases: textures, atlases, sounds, and the records
// read from the shipped XML files. Made once by the start-up object, published as Root::assets, and kept for the
// whole game; it owns what it registers and hands stages, groups and the completion list on to their owners.
//
// Runs of the queue never overlap: a loadQueue called while one runs waits for it, and each run loads the entries
// queued before its own call.
class VandrelAssetManager : public kit::Guarded {
public:
    using Bytes = std::vector<std::uint8_t>;

    // An asset carried inside the program rather than read from a file.
    struct EmbeddedAsset {
        std::string name;
        std::variant<std::shared_ptr<kit::Sound>, std::shared_ptr<const kit::Bitmap>, Bytes> content;
    };
    // A path of local storage (file or folder), a path given as text, or an embedded asset.
    using Asset = std::variant<std::filesystem::path, std::string, EmbeddedAsset>;

    template <class Record>
    using Registry = std::map<std::string, std::shared_ptr<Record>>;

    // The documents folder below which the player's own puzzle files lie.
    static constexpr const char* USER_PUZZLE_FOLDER = "PELK/puzzles";
    // Every consumer of a puzzle indexes a grid of this size.
    static constexpr int PUZZLE_WIDTH = PuzzleData::GRID_WIDTH;
    static constexpr int PUZZLE_HEIGHT = PuzzleData::GRID_HEIGHT;

    // A scale of 0 or less takes the display's content scale.
    explicit VandrelAssetManager(double scaleFactor = -1, bool useMipmaps = false);
    ~VandrelAssetManager() override;
    VandrelAssetManager(const VandrelAssetManager&) = delete;
    VandrelAssetManager& operator=(const VandrelAssetManager&) = delete;

    // A folder contributes its listing, recursively; a missing one, a hidden one, an unsupported file and a path
    // that gives no name each cost only themselves.
    void enqueue(const Asset& asset);
    void enqueue(const std::vector<Asset>& assets);
    void enqueue(const char* path) { enqueue(Asset(std::string(path))); }
    // Loads what is queued now, one entry per 1 ms timeout, the last queued first, then builds the records.
    // Reports 0 when the run starts, rising values, and 1 once every record of the run exists.
    void loadQueue(std::function<void(double ratio)> onProgress = {});
    std::size_t numQueuedAssets() const { return _queue.size(); }
    bool isLoading() const { return !_runs.empty(); }

    // The loose texture of that name, else the sub-texture of that name in any atlas.
    std::shared_ptr<kit::Texture> getTexture(const std::string& name) const;
    // Loose textures and atlas sub-textures whose names begin with the prefix, ordered by name without regard to
    // case, appended to the result.
    std::vector<std::shared_ptr<kit::Texture>>& getTextures(std::vector<std::shared_ptr<kit::Texture>>& result,
                                                            const std::string& prefix = {}) const;
    std::vector<std::shared_ptr<kit::Texture>> getTextures(const std::string& prefix = {}) const;
    std::vector<std::string>& getTextureNames(std::vector<std::string>& result, const std::string& prefix = {}) const;
    std::vector<std::string> getTextureNames(const std::string& prefix = {}) const;
    std::shared_ptr<kit::TextureAtlas> getTextureAtlas(const std::string& name) const;
    std::shared_ptr<kit::Sound> getSound(const std::string& name) const;
    std::vector<std::string> getSoundNames(const std::string& prefix = {}) const;
    std::shared_ptr<PuzzleData> getPuzzle(const std::string& name) const;
    std::shared_ptr<StampData> getStamp(const std::string& name) const;
    std::shared_ptr<ThemeData> getTheme(const std::string& name) const;
    std::shared_ptr<SoundGroupData> getSoundGroup(const std::string& name) const;
    std::shared_ptr<MenuData> getMenu(const std::string& name) const;
    std::shared_ptr<LayoutData> getLayout(const std::string& name) const;
    const Registry<PuzzleData>& getAllPuzzles() const { return _puzzles; }
    const Registry<ThemeData>& getAllThemes() const { return _themes; }

    // Null for an unknown name or when no channel is free; the volume is 0 to 1.
    std::shared_ptr<kit::SoundChannel> playSound(const std::string& name, double startTimeMilliseconds = 0,
                                                 int loops = 0, std::optional<double> volume = std::nullopt);

    // Textures, atlases, sounds, sound groups, stamps, themes and menus keep the first of a name; a puzzle or a
    // layout replaces the one of its name (the editor re-registers an edited puzzle, a later layout set wins).
    void addTexture(const std::string& name, std::shared_ptr<kit::Texture> texture);
    void addTextureAtlas(const std::string& name, std::shared_ptr<kit::TextureAtlas> atlas);
    void addSound(const std::string& name, std::shared_ptr<kit::Sound> sound);
    void addPuzzle(const std::string& name, std::shared_ptr<PuzzleData> puzzle);
    void addStamp(const std::string& name, std::shared_ptr<StampData> stamp);
    void addTheme(const std::string& name, std::shared_ptr<ThemeData> theme);
    void addSoundGroup(const std::string& name, std::shared_ptr<SoundGroupData> group);
    void addMenu(const std::string& name, std::shared_ptr<MenuData> menu);
    void addLayout(const std::string& name, std::shared_ptr<LayoutData> layout);

    void removeTexture(const std::string& name, bool dispose = true);
    void removeTextureAtlas(const std::string& name, bool dispose = true);
    void removeSound(const std::string& name) { _sounds.erase(name); }
    void removePuzzle(const std::string& name) { _puzzles.erase(name); }
    void removeStamp(const std::string& name) { _stamps.erase(name); }
    void removeTheme(const std::string& name) { _themes.erase(name); }
    void removeSoundGroup(const std::string& name) { _soundGroups.erase(name); }
    void removeMenu(const std::string& name) { _menus.erase(name); }
    void removeLayout(const std::string& name) { _layouts.erase(name); }
    // Disposes every texture and atlas.
    void dispose();
    // Disposes every texture and atlas, and empties the queue and every registry. A run in progress goes on.
    void purge();

    bool verbose() const { return _verbose; }
    void setVerbose(bool verbose) { _verbose = verbose; }
    bool useMipMaps() const { return _useMipMaps; }
    void setUseMipMaps(bool useMipMaps) { _useMipMaps = useMipMaps; }
    double scaleFactor() const { return _scaleFactor; }
    void setScaleFactor(double scaleFactor) { _scaleFactor = scaleFactor; }

private:
    struct Entry {
        std::string name;
        // A path (from storage or given as text) or an embedded asset.
        std::variant<std::string, EmbeddedAsset> asset;
        std::string description;
    };
    struct LoadedXml {
        kit::XmlDocument document;
        // Position of its entry in the run's queue: records are built in queue order.
        std::size_t queueIndex = 0;
        bool isUserFile = false;
        std::string path;
    };
    struct Run {
        std::vector<Entry> entries;
        std::size_t total = 0;
        std::function<void(double)> onProgress;
        std::vector<LoadedXml> xmls;
        double ratio = 0;
    };

    void enqueueStorage(const std::filesystem::path& path);
    void enqueueFile(const std::filesystem::path& path);
    void enqueuePath(const std::string& path);
    void addEntry(std::string name, std::variant<std::string, EmbeddedAsset> asset, std::string description);

    void startRun();
    void resume();
    void loadNext();
    void loadPath(const std::shared_ptr<Run>& run, const std::string& path, const std::string& name);
    // False when the item finishes later (an image being decoded), which then resumes the run itself.
    bool loadBytes(const std::shared_ptr<Run>& run, const std::string& path, const std::string& name, Bytes& bytes);
    void loadEmbedded(const std::shared_ptr<Run>& run, const EmbeddedAsset& asset);
    // The path is empty for an embedded asset; the name is what a refusal shows.
    void addXml(Run& run, std::string_view text, const std::string& path, const std::string& shownName);
    void report(const std::shared_ptr<Run>& run, double ratio);

    void buildRecords(Run& run);
    void buildRecord(const LoadedXml& xml);
    // A file of the player's folder is refused with a line that is always written (the player has no other way
    // to learn why a puzzle is missing); any other file with the verbose line.
    void refuse(bool isUserFile, const std::string& path, const std::string& reason, const std::string& verboseLine);
    // Registers the record when it accepts the element, else logs the line with the element's name.
    template <class Record, class Register>
    void build(const kit::XmlElement& root, const std::string& errorLine, Register registerRecord);
    void buildAtlas(const kit::XmlElement& root);
    void buildFont(const kit::XmlElement& root);
    void buildPuzzle(const kit::XmlElement& root, const LoadedXml& xml);

    template <class Record>
    void addKeepingFirst(Registry<Record>& registry, const std::string& name, std::shared_ptr<Record> record,
                         const std::string& duplicateLine);
    std::shared_ptr<kit::Texture> makeTexture(const kit::Bitmap& bitmap) const;
    double textureScale() const;
    bool isUserFile(const std::string& path) const;
    void log(const std::string& text) const;

    double _scaleFactor;
    bool _useMipMaps;
    bool _verbose = false;
    std::vector<Entry> _queue;
    // The run in progress first, then the runs waiting for it.
    std::deque<std::shared_ptr<Run>> _runs;
    kit::RunLoop::TimeoutId _pending = 0;

    Registry<kit::Texture> _textures;
    Registry<kit::TextureAtlas> _atlases;
    Registry<kit::Sound> _sounds;
    Registry<PuzzleData> _puzzles;
    // The file of each puzzle that came from the player's folder, for the refusal of a second file of its name.
    std::map<std::string, std::string> _playerPuzzlePaths;
    Registry<StampData> _stamps;
    Registry<ThemeData> _themes;
    Registry<MenuData> _menus;
    Registry<LayoutData> _layouts;
    Registry<SoundGroupData> _soundGroups;
};

}  // namespace pelk
