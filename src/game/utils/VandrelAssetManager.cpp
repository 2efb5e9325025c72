/*
 * Assets are queued under a name, loaded one at a time through the run loop, and kept in
 * registries that the rest of the game looks up by that name. Queuing fills one list, and starting
 * a load moves that list into a run. Textures and sounds are registered as soon as they are
 * loaded, while XML documents wait in the run until its last entry is done and are then sorted and
 * built into records, because atlases and fonts need their images registered first. An entry that
 * fails is logged or refused and the run goes on, so whatever finishes an entry has to resume the
 * run.
 */
#include "game/utils/VandrelAssetManager.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "game/data/CompletionData.h"
#include "game/data/LayoutData.h"
#include "game/data/MenuData.h"
#include "game/data/PuzzleData.h"
#include "game/data/PuzzleGroup.h"
#include "game/data/PuzzleLister.h"
#include "game/data/SoundGroupData.h"
#include "game/data/StageData.h"
#include "game/data/StampData.h"
#include "game/data/ThemeData.h"
#include "game/model/GameState.h"
#include "game/utils/AssetFiles.h"
#include "game/utils/AssetName.h"
#include "game/utils/NameOrder.h"
#include "kit/render/Bitmap.h"
#include "kit/render/ImageDecoder.h"
#include "kit/render/Texture.h"
#include "kit/render/TextureAtlas.h"
#include "kit/render/TextureUpload.h"
#include "kit/sound/Sound.h"
#include "kit/sound/SoundChannel.h"
#include "kit/storage/FileLoader.h"
#include "kit/storage/LocalFiles.h"
#include "kit/storage/StorageFolders.h"
#include "kit/text/BitmapFont.h"
#include "kit/text/TextField.h"
#include "kit/text/TextFonts.h"
#include "kit/util/Log.h"

namespace pelk {

namespace {

// The cast matters because tolower is undefined for a negative value, which a plain char holding a
// non-ASCII byte can be.
std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The kind of a file follows the text after the last dot of its whole path.
std::string kindOfPath(const std::string& path) {
    // For "set.v2/readme" the last dot is in the folder name, so the result is "v2/readme", which
    // matches no known kind. A path without a dot gives an empty string.
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : lowerCase(path.substr(dot + 1));
}

std::string extensionOf(const std::filesystem::path& path) {
    // Unlike kindOfPath this looks at the last path element alone. The standard extension keeps
    // its dot, so ".PNG" becomes "png"; a name like ".hidden" has no extension and gives an empty
    // string, which must not reach substr(1).
    const std::string extension = path.extension().string();
    return lowerCase(extension.empty() ? extension : extension.substr(1));
}

std::string baseNameOf(const std::string& path) {
    // An empty result means that no name could be read. Callers have to test for it before they
    // use it as a registry key.
    const auto name = AssetName::fromPath(path);
    return name ? name->base : std::string();
}

// Makes two spellings of one place comparable: "PELK/puzzles/../x.xml" becomes "PELK/x.xml" below
// the current folder. The normalising works on the text alone and does not follow symbolic links.
// If no absolute path can be formed, the path is normalised as given.
std::filesystem::path normalised(const std::filesystem::path& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

bool startsWith(const std::string& text, const std::string& prefix) {
    // A text shorter than the prefix compares as different, and an empty prefix matches every
    // name, which is how the listings return everything by default.
    return text.compare(0, prefix.size(), prefix) == 0;
}

template <class Record>
std::shared_ptr<Record> find(const VandrelAssetManager::Registry<Record>& registry, const std::string& name) {
    // Looks up without operator[], which would insert a null record for an unknown name and make
    // later duplicate checks see that name as taken.
    auto found = registry.find(name);
    return found == registry.end() ? nullptr : found->second;
}

}  // namespace

VandrelAssetManager::VandrelAssetManager(double scaleFactor, bool useMipmaps)
    : _scaleFactor(scaleFactor), _useMipMaps(useMipmaps) {
    // The progress store finds puzzles here from now on; once this manager is gone it finds none.
    GameState::setPuzzleSource([this, alive = guard()](const std::string& name) -> std::shared_ptr<const PuzzleData> {
        // The callback holds a bare this and can outlive the manager, so the guard is asked before
        // getPuzzle touches any member.
        return alive.isAlive() ? getPuzzle(name) : nullptr;
    });
}

VandrelAssetManager::~VandrelAssetManager() {
    // The timeout's callback uses this, so a waiting one is cancelled here. Zero stands for no
    // timeout waiting.
    if (_pending != 0) kit::RunLoop::instance().clearTimeout(_pending);
}

void VandrelAssetManager::enqueue(const std::vector<Asset>& assets) {
    for (const auto& asset : assets) enqueue(asset);
}

// The alternative held decides the treatment: a filesystem path is walked and its files are
// filtered by kind, while a path given as text is queued as one entry without being walked or
// filtered. An embedded asset brings its own name, and the kind worked out here serves only the
// log line.
void VandrelAssetManager::enqueue(const Asset& asset) {
    if (const auto* path = std::get_if<std::filesystem::path>(&asset)) {
        enqueueStorage(*path);
    } else if (const auto* text = std::get_if<std::string>(&asset)) {
        enqueuePath(*text);
    } else {
        const auto& embedded = std::get<EmbeddedAsset>(asset);
        const char* kind = std::holds_alternative<std::shared_ptr<kit::Sound>>(embedded.content) ? "embedded sound"
                           : std::holds_alternative<Bytes>(embedded.content)                     ? "embedded bytes"
                                                                                                 : "embedded bitmap";
        addEntry(embedded.name, embedded, kind);
    }
}

void VandrelAssetManager::enqueueStorage(const std::filesystem::path& path) {
    AssetFiles::walk(
        path, [this](const std::string& line) { log(line); },
        [this](const std::filesystem::path& file) { enqueueFile(file); },
        [this](const std::filesystem::path& folder, const std::string& reason) {
            refuse(isUserFile(folder.string()), folder.string(), reason, "Folder skipped: " + folder.string() + ": " + reason);
        });
}

void VandrelAssetManager::enqueueFile(const std::filesystem::path& path) {
    // This filter covers files that come from a storage walk. For the player's folder the refusal
    // is written even when verbose logging is off.
    if (!AssetFiles::isSupportedKind(extensionOf(path))) {
        refuse(isUserFile(path.string()), path.string(), "not a puzzle file",
               "Ignoring unsupported file '" + path.filename().string() + "'");
        return;
    }
    enqueuePath(path.string());
}

void VandrelAssetManager::enqueuePath(const std::string& path) {
    // One odd file name must not cost the rest of the folder, nor the start-up.
    const std::string name = baseNameOf(path);
    if (name.empty()) {
        log("Could not extract name from String '" + path + "'");
        return;
    }
    addEntry(name, path, path);
}

void VandrelAssetManager::addEntry(std::string name, std::variant<std::string, EmbeddedAsset> asset,
                                   std::string description) {
    // Logged first, because the moves in the next line leave both strings without dependable
    // contents.
    log("Enqueuing '" + name + "' " + description);
    _queue.push_back({std::move(name), std::move(asset), std::move(description)});
}

void VandrelAssetManager::loadQueue(std::function<void(double)> onProgress) {
    auto run = std::make_shared<Run>();
    // The run takes the entries away from the queue, so whatever is enqueued from here on belongs
    // to a later loadQueue call. The clear that follows gives the moved-from vector a known, empty
    // state.
    run->entries = std::move(_queue);
    _queue.clear();
    run->total = run->entries.size();
    run->onProgress = std::move(onProgress);
    _runs.push_back(std::move(run));
    // Starts the run only when no other is in progress; otherwise resume starts it once the runs
    // before it are finished. When it does start, the first progress report is made before
    // loadQueue returns.
    if (_runs.size() == 1) resume();
}

// The hub of a run: it is called once at the start and again after each finished entry. It either
// schedules the next entry or builds the records and moves on to the next run. Calling it twice
// for one entry would schedule two loads at once.
void VandrelAssetManager::resume() {
    const auto run = _runs.front();
    const std::size_t left = run->entries.size();
    // With 4 entries in total and 3 left the ratio is 1 - 3/4 = 0.25. A run without entries would
    // divide by zero, so it counts as complete and reports 1 straight away.
    run->ratio = run->total == 0 ? 1.0 : 1.0 - static_cast<double>(left) / static_cast<double>(run->total);
    if (left > 0) {
        // Going through a timeout returns to the run loop between entries, so a long queue does
        // not nest one call inside another. It is set before the report below, so that a manager
        // destroyed by the callback can still cancel it.
        _pending = kit::RunLoop::instance().setTimeout([this] { loadNext(); }, 1, guard());
    } else {
        buildRecords(*run);
    }
    // The progress callback may destroy this manager, so the guard is taken beforehand and asked
    // before any member is used again. The local run pointer keeps the run itself alive meanwhile.
    const kit::Guard alive = guard();
    report(run, run->ratio);
    if (!alive.isAlive() || left > 0) return;
    // The finished run stays at the front until its last report is over. A loadQueue called from
    // that report therefore sees two runs and does not start its own, which is then started below.
    _runs.pop_front();
    if (!_runs.empty()) resume();
}

void VandrelAssetManager::report(const std::shared_ptr<Run>& run, double ratio) {
    // Progress is optional, and calling an empty std::function would throw.
    if (run->onProgress) run->onProgress(ratio);
}

void VandrelAssetManager::loadNext() {
    kit::RunLoop::instance().clearTimeout(_pending);
    _pending = 0;
    const auto run = _runs.front();
    // Taken from the back, which is cheap for a vector and leaves the entries' size equal to the
    // index of the entry just taken: with 3 entries the first load takes index 2 and leaves 2.
    // addXml relies on this for the queue position.
    Entry entry = std::move(run->entries.back());
    run->entries.pop_back();
    if (const auto* path = std::get_if<std::string>(&entry.asset)) {
        loadPath(run, *path, entry.name);
    } else {
        loadEmbedded(run, std::get<EmbeddedAsset>(entry.asset));
        // Embedded content is finished when loadEmbedded returns, whereas loadPath leaves the
        // resuming to its callbacks.
        resume();
    }
}

void VandrelAssetManager::loadPath(const std::shared_ptr<Run>& run, const std::string& path, const std::string& name) {
    kit::FileLoader::Request request;
    request.owner = guard();
    // The size limit is chosen by the same kindOfPath text that later picks the branch in
    // loadBytes, so both agree on what the file is.
    request.maxBytes = AssetFiles::maxBytesOf(kindOfPath(path));
    request.onComplete = [this, run, path, name](kit::LocalFiles::Bytes& bytes) {
        if (loadBytes(run, path, name, bytes)) resume();
    };
    request.onFailure = [this, path](const std::string& error) {
        // A file that cannot be read costs only itself: the run is resumed just as after a
        // success.
        refuse(isUserFile(path), path, "cannot be read: " + error, "IO error: " + error);
        resume();
    };
    request.onProgress = [this, run](std::size_t loadedBytes, std::size_t totalBytes) {
        // The size is unknown until the file is open; no share of this item is claimed until then.
        const double fraction =
            totalBytes == 0 ? 0.0 : std::min(1.0, static_cast<double>(loadedBytes) / static_cast<double>(totalBytes));
        // Adds this entry's share to the ratio at its start. With 4 entries, a ratio of 0.25 and
        // half the bytes read, it reports 0.25 + 0.25 * 0.5 * 0.99 = 0.37375. The factor 0.99
        // keeps a fully read file at 0.4975, below the 0.5 that resume reports once the entry is
        // finished.
        report(run, run->ratio + (1.0 / static_cast<double>(run->total)) * fraction * 0.99);
    };
    kit::FileLoader::load(path, std::move(request));
}

// The kind from the path picks the branch, and whatever is not atf, xml, fnt or mp3 is tried as an
// image. Branches that merely log or refuse still end in true, since the run would otherwise stop
// at this entry.
bool VandrelAssetManager::loadBytes(const std::shared_ptr<Run>& run, const std::string& path, const std::string& name,
                                    Bytes& bytes) {
    const std::string kind = kindOfPath(path);
    if (kind == "atf") {
        log("Unsupported asset type: compressed texture '" + name + "'");
    } else if (kind == "xml" || kind == "fnt") {
        addXml(*run, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, path);
    } else if (kind == "mp3") {
        std::string error;
        if (auto sound = kit::Sound::fromBytes(bytes, &error)) {
            addSound(name, std::move(sound));
        } else {
            log("Unsupported asset type: sound that does not decode (" + error + ")");
        }
    } else if (auto refused = AssetFiles::imageRefusal(bytes)) {
        refuse(isUserFile(path), path, *refused, "Image not decoded: '" + name + "': " + *refused);
    } else {
        // Decoded away from the game thread and put on the GPU over as many frames as it needs; the item is done
        // when the texture is whole.
        kit::ImageDecoder::instance().decode(
            std::move(bytes),
            [this, name](std::optional<kit::Bitmap> bitmap, const std::string&) {
                if (!bitmap) {
                    log("Unsupported asset type: content that is no image ('" + name + "')");
                    // The caller has already been told that this entry finishes later, so a failed
                    // decode must resume the run here, just as the finished upload does below.
                    resume();
                    return;
                }
                kit::TextureUpload::start(
                    std::move(*bitmap), textureScale(), _useMipMaps,
                    [this, name](std::shared_ptr<kit::Texture> texture) {
                        addTexture(name, std::move(texture));
                        resume();
                    },
                    guard());
            },
            guard());
        return false;
    }
    return true;
}

// Finishes within the call: the bitmap becomes a texture at once, without the decoder or the
// staged upload used for files. A null sound or bitmap is passed over silently. Raw bytes are
// taken as XML unless they begin with the letters ATF.
void VandrelAssetManager::loadEmbedded(const std::shared_ptr<Run>& run, const EmbeddedAsset& asset) {
    if (const auto* sound = std::get_if<std::shared_ptr<kit::Sound>>(&asset.content)) {
        if (*sound) addSound(asset.name, *sound);
    } else if (const auto* bitmap = std::get_if<std::shared_ptr<const kit::Bitmap>>(&asset.content)) {
        if (*bitmap) addTexture(asset.name, makeTexture(**bitmap));
    } else {
        const auto& bytes = std::get<Bytes>(asset.content);
        if (bytes.size() >= 3 && bytes[0] == 'A' && bytes[1] == 'T' && bytes[2] == 'F') {
            log("Unsupported asset type: compressed texture '" + asset.name + "'");
        } else {
            addXml(*run, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), {}, asset.name);
        }
    }
}

void VandrelAssetManager::addXml(Run& run, std::string_view text, const std::string& path, const std::string& shownName) {
    kit::XmlDocument document = kit::XmlDocument::parse(text);
    if (!document.isValid()) {
        // Always written, so the line must stay short whatever the file holds.
        kit::Log::line("failed to load bytes: " + shownName + ": " + kit::Log::excerpt(text));
        return;
    }
    // The document is only stored here, because the image or the records it depends on may not be
    // loaded yet. The entry count is this entry's queue index, and an empty path marks an embedded
    // asset, which is not a player's file.
    run.xmls.push_back({std::move(document), run.entries.size(), !path.empty() && isUserFile(path), path});
}

std::shared_ptr<kit::Texture> VandrelAssetManager::makeTexture(const kit::Bitmap& bitmap) const {
    return kit::Texture::fromBitmap(bitmap, textureScale(), _useMipMaps);
}

double VandrelAssetManager::textureScale() const {
    // Read each time a texture is made, so a changed scale factor affects textures made afterwards
    // and leaves existing ones as they are.
    return _scaleFactor > 0 ? _scaleFactor : kit::TextField::contentScale();
}

// Compares the paths element by element rather than as text, so a folder "PELK/puzzles2" does not
// count as lying in "PELK/puzzles". The file must have at least one element beyond the folder, so
// the folder itself gives false.
bool VandrelAssetManager::isUserFile(const std::string& path) const {
    const auto folder = normalised(kit::StorageFolders::resolve(kit::StorageFolder::Documents, USER_PUZZLE_FOLDER));
    const auto file = normalised(path);
    auto [folderEnd, fileAt] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    // A trailing separator of the folder leaves one empty element behind.
    return (folderEnd == folder.end() || folderEnd->empty()) && fileAt != file.end();
}

// Runs when the last entry is finished, so the images of this run and of earlier ones are already
// registered. An atlas or font whose image is only queued in a later run is logged and dropped.
// With a shipped puzzle at index 0, a player's puzzle at 1 and an atlas at 2, the order built is
// 2, 0, 1.
void VandrelAssetManager::buildRecords(Run& run) {
    // Entries were loaded from the end of the queue; records are built from its start, so that a layout set
    // queued later replaces the same-named layouts of one queued earlier.
    std::stable_sort(run.xmls.begin(), run.xmls.end(), [](const LoadedXml& a, const LoadedXml& b) {
        const bool aAtlas = a.document.root().localName() == "TextureAtlas";
        const bool bAtlas = b.document.root().localName() == "TextureAtlas";
        if (aAtlas != bAtlas) return aAtlas;
        // The player's files come after the shipped ones, so that a shipped puzzle's name is always taken first.
        if (a.isUserFile != b.isUserFile) return b.isUserFile;
        return a.queueIndex < b.queueIndex;
    });
    for (const auto& xml : run.xmls) buildRecord(xml);
    run.xmls.clear();
}

// The record reads itself from the element and is handed over only if it accepts it, so no
// half-read record reaches a registry. The callback runs before this returns, which is why the
// callers' lambdas may capture their locals by reference.
template <class Record, class Register>
void VandrelAssetManager::build(const kit::XmlElement& root, const std::string& errorLine, Register registerRecord) {
    auto record = std::make_shared<Record>();
    if (record->initWithXML(root)) {
        registerRecord(std::move(record));
    } else {
        log(errorLine + root.attributeText("name"));
    }
}

// The root element's name decides the record type, whatever the file is called. The check for
// player's files has to stay first, since it keeps them out of all the branches below except the
// puzzle one.
void VandrelAssetManager::buildRecord(const LoadedXml& xml) {
    const kit::XmlElement root = xml.document.root();
    const std::string type = root.localName();
    const std::string name = root.attributeText("name");

    if (xml.isUserFile && type != PuzzleData::ELEMENT_NAME) {
        // A file in the player's folder may add a puzzle, never replace a group, a layout or the completion list.
        refuse(true, xml.path, "it holds " + kit::Log::excerpt(type, 40) + ", not a PuzzleData", {});
    } else if (type == "TextureAtlas") {
        buildAtlas(root);
    } else if (type == "font") {
        buildFont(root);
    } else if (type == PuzzleData::ELEMENT_NAME) {
        buildPuzzle(root, xml);
    } else if (type == "StampData") {
        build<StampData>(root, "Error loading stamp: ", [&](auto stamp) { addStamp(name, std::move(stamp)); });
    } else if (type == "ThemeData") {
        build<ThemeData>(root, "Error loading theme: ", [&](auto theme) { addTheme(name, std::move(theme)); });
    } else if (type == "SoundGroupData") {
        build<SoundGroupData>(root, "Error loading sound group: ",
                              [&](auto group) { addSoundGroup(name, std::move(group)); });
    } else if (type == "MenuData") {
        build<MenuData>(root, "Error loading menu: ", [&](auto menu) { addMenu(name, std::move(menu)); });
    } else if (type == LayoutData::ELEMENT_NAME) {
        build<LayoutData>(root, "Error loading layout: ", [&](auto layout) { addLayout(name, std::move(layout)); });
    } else if (type == "StageData") {
        build<StageData>(root, "Error loading stage: ",
                         [](auto stage) { PuzzleLister::instance().addStageData(std::move(stage)); });
    } else if (type == "PuzzleGroup") {
        build<PuzzleGroup>(root, "Error loading group: ",
                           [](auto group) { PuzzleLister::instance().addGroupData(std::move(group)); });
    } else if (type == "CompletionData") {
        // A later completion list replaces an earlier one.
        build<CompletionData>(root, "Error loading completion data: ",
                              [](auto completion) { GameState::completionData = std::move(completion); });
    } else {
        log("XML contents not recognized: " + type);
    }
}

// Finds the image by the base name of the element's imagePath, and the atlas is registered under
// that same name. If the atlas cannot be made, the image stays behind as a loose texture.
void VandrelAssetManager::buildAtlas(const kit::XmlElement& root) {
    const std::string name = baseNameOf(root.attributeText("imagePath"));
    auto found = _textures.find(name);
    if (name.empty() || found == _textures.end()) {
        log("Texture atlas not built, its image is not loaded: '" + root.attributeText("imagePath") + "'");
        return;
    }
    auto atlas = kit::TextureAtlas::fromXml(found->second, root);
    if (!atlas) return;
    // The image now lives on in the atlas.
    _textures.erase(found);
    addTextureAtlas(name, atlas);
}

void VandrelAssetManager::buildFont(const kit::XmlElement& root) {
    // The first page element alone names the image, so the font is built from a single texture.
    const std::string file = root.firstChild("pages").firstChild("page").attributeText("file");
    const std::string name = baseNameOf(file);
    auto found = _textures.find(name);
    if (name.empty() || found == _textures.end()) {
        log("Bitmap font not built, its image is not loaded: '" + file + "'");
        return;
    }
    auto font = kit::BitmapFont::fromXml(found->second, root);
    if (!font) return;
    // From here on the image is in neither the texture nor the atlas registry, so getTexture no
    // longer finds it by this name and dispose does not reach it.
    _textures.erase(found);
    kit::TextFonts::instance().registerBitmapFont(font);
}

void VandrelAssetManager::buildPuzzle(const kit::XmlElement& root, const LoadedXml& xml) {
    const std::string name = root.attributeText("name");
    auto puzzle = std::make_shared<PuzzleData>();
    if (!puzzle->initWithXML(root)) {
        refuse(xml.isUserFile, xml.path, "its colours do not fill its grid", "Error loading puzzle: " + name);
        return;
    }
    // Every consumer indexes the PuzzleData::CELL_COUNT cells of the grid; another size would read past the end.
    if (puzzle->width != PUZZLE_WIDTH || puzzle->height != PUZZLE_HEIGHT) {
        refuse(xml.isUserFile, xml.path,
               "its grid is " + std::to_string(puzzle->width) + " x " + std::to_string(puzzle->height) + ", not " +
                   std::to_string(PUZZLE_WIDTH) + " x " + std::to_string(PUZZLE_HEIGHT),
               "Error loading puzzle: " + name);
        return;
    }
    // The check also sees puzzles registered by earlier runs. If two player files both give "Cat",
    // the one queued first is kept and the second is refused with the first one's path. Shipped
    // puzzles skip this check, so a later one replaces an earlier one of its name.
    if (xml.isUserFile && _puzzles.count(name)) {
        const auto player = _playerPuzzlePaths.find(name);
        refuse(true, xml.path,
               player == _playerPuzzlePaths.end()
                   ? "a shipped puzzle is named " + kit::Log::excerpt(name, 40)
                   : "the player file " + player->second + " already gives the puzzle " + kit::Log::excerpt(name, 40),
               {});
        return;
    }
    if (xml.isUserFile) _playerPuzzlePaths[name] = xml.path;
    addPuzzle(name, puzzle);
}

void VandrelAssetManager::refuse(bool isUserFile, const std::string& path, const std::string& reason,
                                 const std::string& verboseLine) {
    // The verbose line is used only for files outside the player's folder, which is why callers
    // that pass true can leave it empty.
    if (isUserFile) {
        kit::Log::line("Puzzle file refused: " + path + ": " + reason);
    } else {
        log(verboseLine);
    }
}

std::shared_ptr<kit::Texture> VandrelAssetManager::getTexture(const std::string& name) const {
    if (auto texture = find(_textures, name)) return texture;
    // The map is ordered by atlas name, so when several atlases hold the name, the one whose own
    // name sorts first supplies the texture.
    for (const auto& [atlasName, atlas] : _atlases) {
        if (auto texture = atlas->getTexture(name)) return texture;
    }
    return nullptr;
}

std::vector<std::string>& VandrelAssetManager::getTextureNames(std::vector<std::string>& result,
                                                               const std::string& prefix) const {
    // The set drops repeats, so a name found both loose and in an atlas is listed once. It orders
    // by byte value, which puts "B" before "a"; the sort below turns that into "a", "B".
    std::set<std::string> names;
    for (const auto& [name, texture] : _textures) {
        if (startsWith(name, prefix)) names.insert(name);
    }
    for (const auto& [atlasName, atlas] : _atlases) {
        for (auto& name : atlas->getNames(prefix)) names.insert(std::move(name));
    }
    std::vector<std::string> sorted(names.begin(), names.end());
    sortIgnoringCase(sorted);
    // Appended as a block: names the caller already had in the result stay in front and are not
    // sorted in.
    result.insert(result.end(), sorted.begin(), sorted.end());
    return result;
}

std::vector<std::string> VandrelAssetManager::getTextureNames(const std::string& prefix) const {
    std::vector<std::string> names;
    // The call returns a reference to the local vector, and the return by value copies it before
    // the local is destroyed.
    return getTextureNames(names, prefix);
}

std::vector<std::shared_ptr<kit::Texture>>& VandrelAssetManager::getTextures(
    std::vector<std::shared_ptr<kit::Texture>>& result, const std::string& prefix) const {
    // Resolves each name through getTexture, so a loose texture hides an atlas one of the same
    // name and appears once.
    for (const auto& name : getTextureNames(prefix)) result.push_back(getTexture(name));
    return result;
}

std::vector<std::shared_ptr<kit::Texture>> VandrelAssetManager::getTextures(const std::string& prefix) const {
    std::vector<std::shared_ptr<kit::Texture>> textures;
    return getTextures(textures, prefix);
}

std::shared_ptr<kit::TextureAtlas> VandrelAssetManager::getTextureAtlas(const std::string& name) const {
    return find(_atlases, name);
}
std::shared_ptr<kit::Sound> VandrelAssetManager::getSound(const std::string& name) const { return find(_sounds, name); }

std::vector<std::string> VandrelAssetManager::getSoundNames(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& [name, sound] : _sounds) {
        if (startsWith(name, prefix)) names.push_back(name);
    }
    sortIgnoringCase(names);
    return names;
}

std::shared_ptr<PuzzleData> VandrelAssetManager::getPuzzle(const std::string& name) const {
    return find(_puzzles, name);
}
std::shared_ptr<StampData> VandrelAssetManager::getStamp(const std::string& name) const { return find(_stamps, name); }
std::shared_ptr<ThemeData> VandrelAssetManager::getTheme(const std::string& name) const { return find(_themes, name); }
std::shared_ptr<SoundGroupData> VandrelAssetManager::getSoundGroup(const std::string& name) const {
    return find(_soundGroups, name);
}
std::shared_ptr<MenuData> VandrelAssetManager::getMenu(const std::string& name) const { return find(_menus, name); }
std::shared_ptr<LayoutData> VandrelAssetManager::getLayout(const std::string& name) const {
    return find(_layouts, name);
}

std::shared_ptr<kit::SoundChannel> VandrelAssetManager::playSound(const std::string& name, double startTimeMilliseconds,
                                                                  int loops, std::optional<double> volume) {
    auto sound = getSound(name);
    if (!sound) return nullptr;
    // Full volume applies only when none is given; an explicit 0 stays 0.
    return sound->play(startTimeMilliseconds, loops, volume.value_or(1.0));
}

template <class Record>
void VandrelAssetManager::addKeepingFirst(Registry<Record>& registry, const std::string& name,
                                          std::shared_ptr<Record> record, const std::string& duplicateLine) {
    // First means first registered, not first queued. Files load from the end of the queue, so of
    // two textures "tree" queued at 0 and 1 in one run, the one at 1 is kept. Records from XML are
    // built in queue order, so there the earlier one is kept.
    if (registry.count(name)) {
        log(duplicateLine + name);
        return;
    }
    registry[name] = std::move(record);
}

void VandrelAssetManager::addTexture(const std::string& name, std::shared_ptr<kit::Texture> texture) {
    log("Adding texture '" + name + "'");
    addKeepingFirst(_textures, name, std::move(texture), "Duplicate texture name: ");
}

void VandrelAssetManager::addTextureAtlas(const std::string& name, std::shared_ptr<kit::TextureAtlas> atlas) {
    log("Adding texture atlas '" + name + "'");
    addKeepingFirst(_atlases, name, std::move(atlas), "Duplicate texture atlas name: ");
}

void VandrelAssetManager::addSound(const std::string& name, std::shared_ptr<kit::Sound> sound) {
    log("Adding sound '" + name + "'");
    addKeepingFirst(_sounds, name, std::move(sound), "Duplicate sound name: ");
}

void VandrelAssetManager::addPuzzle(const std::string& name, std::shared_ptr<PuzzleData> puzzle) {
    log("Adding puzzle '" + name + "'");
    // Replaces the registry's pointer and leaves the old record untouched, so code that still
    // holds the earlier puzzle keeps seeing the old data until it asks again by name.
    _puzzles[name] = std::move(puzzle);
}

void VandrelAssetManager::addStamp(const std::string& name, std::shared_ptr<StampData> stamp) {
    log("Adding stamp '" + name + "'");
    addKeepingFirst(_stamps, name, std::move(stamp), "Duplicate stamp name: ");
}

void VandrelAssetManager::addTheme(const std::string& name, std::shared_ptr<ThemeData> theme) {
    log("Adding theme '" + name + "'");
    addKeepingFirst(_themes, name, std::move(theme), "Duplicate theme name: ");
}

void VandrelAssetManager::addSoundGroup(const std::string& name, std::shared_ptr<SoundGroupData> group) {
    log("Adding Sound Group Data: " + name);
    addKeepingFirst(_soundGroups, name, std::move(group), "Duplicate soundGroup name: ");
}

void VandrelAssetManager::addMenu(const std::string& name, std::shared_ptr<MenuData> menu) {
    log("Adding menu '" + name + "'");
    addKeepingFirst(_menus, name, std::move(menu), "Duplicate menu name: ");
}

void VandrelAssetManager::addLayout(const std::string& name, std::shared_ptr<LayoutData> layout) {
    log("Adding layout '" + name + "'");
    // Overwriting is what makes the build order in buildRecords count: the layout built last is
    // the one found.
    _layouts[name] = std::move(layout);
}

void VandrelAssetManager::removeTexture(const std::string& name, bool dispose) {
    auto found = _textures.find(name);
    if (found == _textures.end()) return;
    // Disposing affects everyone who shares the texture, not just this registry. Pass false to
    // drop the name while others go on using the texture.
    if (dispose) found->second->dispose();
    _textures.erase(found);
}

void VandrelAssetManager::removeTextureAtlas(const std::string& name, bool dispose) {
    auto found = _atlases.find(name);
    if (found == _atlases.end()) return;
    if (dispose) found->second->dispose();
    _atlases.erase(found);
}

// The entries stay registered, so lookups still return the disposed objects until they are removed
// or purge empties the registries.
void VandrelAssetManager::dispose() {
    for (const auto& [name, texture] : _textures) texture->dispose();
    for (const auto& [name, atlas] : _atlases) atlas->dispose();
}

void VandrelAssetManager::purge() {
    // Must come before the clearing, since dispose finds the textures and atlases through the
    // registries. Runs already started keep their own entries and will register into the emptied
    // maps. Stages, groups, the completion list and registered fonts are held elsewhere and are
    // not touched here.
    dispose();
    _queue.clear();
    _textures.clear();
    _atlases.clear();
    _sounds.clear();
    _puzzles.clear();
    _playerPuzzlePaths.clear();
    _stamps.clear();
    _themes.clear();
    _menus.clear();
    _layouts.clear();
    _soundGroups.clear();
}

void VandrelAssetManager::log(const std::string& text) const {
    if (_verbose) kit::Log::line("[AssetManager] " + text);
}

}  // namespace pelk
