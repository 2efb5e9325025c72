/*
 * Implements the platform layer for a desktop window: relays game-service notices, names the asset
 * folders to queue, and reads and writes the game's stored files. Sign-in and achievement calls
 * are requests whose results come back later through the notice handlers. Progress lies in
 * time-stamped files: loadSave() reads them newest first, one after another, while saveBytes()
 * adds a file and then rotates old ones away, sparing those still queued for reading or refused by
 * it. Options and resume records are versioned byte layouts, and the builder and reader of each
 * must agree on the field order.
 */
#include "game/PlatformAndroid.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/data/Constants.h"
#include "game/data/GameServiceAchievements.h"
#include "game/data/ResumeData.h"
#include "game/embedded/EmbeddedFiles.h"
#include "game/model/GameState.h"
#include "game/resourceManager/ResManager.h"
#include "game/scenes/Root.h"
#include "game/utils/VandrelAssetManager.h"
#include "kit/service/AchievementsScreen.h"
#include "kit/service/GameService.h"
#include "kit/service/LocalGameService.h"
#include "kit/service/GameServiceEvent.h"
#include "kit/storage/ByteReader.h"
#include "kit/storage/ByteWriter.h"
#include "kit/storage/FileLoader.h"
#include "kit/storage/LocalFiles.h"
#include "kit/storage/StorageFolders.h"
#include "kit/sys/Desktop.h"
#include "kit/time/WallClock.h"
#include "kit/util/Log.h"

namespace pelk {

namespace {
// Null when the program carries no file of that name, so the start-up can go on without it.
Platform::Picture embeddedPicture(std::string_view name) {
    const auto bytes = embedded::file(name);
    if (bytes.empty()) return nullptr;
    return std::make_shared<const Platform::Bytes>(bytes.begin(), bytes.end());
}

Platform::AtlasXML embeddedText(std::string_view name) {
    const auto text = embedded::text(name);
    if (text.empty()) return nullptr;
    return std::make_shared<const std::string>(text);
}
}  // namespace

// The platform is returned with no stage and a full-screen size of zero; the caller fills these
// in. Installing replaces whatever platform was there before.
std::shared_ptr<PlatformAndroid> PlatformAndroid::setPlatformNone() {
    std::shared_ptr<PlatformAndroid> platform(new PlatformAndroid());
    install(platform);
    return platform;
}

// Game service ----------------------------------------------------------------------------------------------

namespace {
void logService(const std::string& text) { kit::Log::line("[GPG] " + text); }
}  // namespace

PlatformAndroid::PlatformAndroid()
    : _background(embeddedPicture("Background.png")),
      _backgroundHD(embeddedPicture("BackgroundHD.png")),
      _preloadImage(embeddedPicture("preload.png")),
      _preloadImageHD(embeddedPicture("preloadHD.png")),
      _preloadImageXML(embeddedText("preload.xml")),
      _preloadImageXMLHD(embeddedText("preloadHD.xml")) {
    kit::GameService& service = kit::GameService::instance();
    _gameService = &service;
    // The guard is taken together with the pointer so that gameService() can tell later whether
    // the service object still exists. Code here should go through gameService() and not use the
    // raw pointer.
    _gameServiceAlive = service.guard();
    using Notice = kit::GameServiceEvent;
    _eventMap.addMap(service, Notice::SIGN_IN_SUCCEEDED, kit::listen(this, &PlatformAndroid::onSignInSucceeded));
    _eventMap.addMap(service, Notice::SIGN_IN_FAILED, kit::listen(this, &PlatformAndroid::onServiceFailure));
    _eventMap.addMap(service, Notice::SIGNED_OUT, kit::listen(this, &PlatformAndroid::onSignedOut));
    _eventMap.addMap(service, Notice::ACHIEVEMENT_UNLOCKED, kit::listen(this, &PlatformAndroid::onAchievementUnlocked));
    _eventMap.addMap(service, Notice::ACHIEVEMENT_UNLOCK_FAILED, kit::listen(this, &PlatformAndroid::onServiceFailure));
    _eventMap.addMap(service, Notice::ACHIEVEMENTS_VIEW_DISMISSED,
                     kit::listen(this, &PlatformAndroid::onAchievementsViewDismissed));
    // The local stand-in has no titles of its own: its screen lists the configured ones.
    if (auto* local = dynamic_cast<kit::LocalGameService*>(&service)) {
        local->setScreenPresenter(kit::AchievementsScreen::presenter(
            [](const std::string& id) { return GameServiceAchievements::titleFor(id); }));
    }
    logService("Harness Loaded version: 2.2.0");
    sweepStaleTemporaries();
}

PlatformAndroid::~PlatformAndroid() = default;

kit::GameService* PlatformAndroid::gameService() const {
    return _gameServiceAlive.isAlive() ? _gameService : nullptr;
}

// Signing in only starts here. The outcome arrives as a notice: onSignInSucceeded() passes it on
// as PELK_GPLAY_SIGNIN, while onServiceFailure() just logs it.
void PlatformAndroid::loginGamecenter() {
    logService("Attempting to sign in...");
    if (auto* service = gameService()) service->signIn();
    logService("Waiting for sign in response...");
}

void PlatformAndroid::logoutGamecenter() {
    logService("Signing out.");
    if (auto* service = gameService()) service->signOut();
}

// A service that no longer exists counts as signed out. Every negative answer also dispatches
// PELK_GPLAY_SIGNOUT, so a mere query, or showAchievements() while signed out, can change what the
// listeners show.
bool PlatformAndroid::isGCLoggedIn() {
    auto* service = gameService();
    if (service && service->isSignedIn()) return true;
    logService("Not signed in!");
    dispatchEventWith(PELK_GPLAY_SIGNOUT);
    return false;
}

void PlatformAndroid::showAchievements() {
    if (!isGCLoggedIn()) return;
    // Needs no null test: isGCLoggedIn() answers true only after it has found a living service.
    gameService()->showAchievements();
    logService("Showing achievements...");
}

void PlatformAndroid::submitAchievment(const std::string& name, double /*value*/, bool /*banner*/, bool /*shouldSave*/) {
    // Nothing is marked as reported here. The mark is set in onAchievementUnlocked(), once the
    // service confirms, so until then the same name can be submitted again. A name without a
    // service id is dropped silently, and the value, banner and save arguments have no effect on
    // this target.
    if (GameState::instance().getAchievementAlreadyReported(name)) return;
    const auto serviceId = GameServiceAchievements::serviceIdFor(name);
    if (!serviceId) return;
    kit::Log::line("submitted achievement: " + name);
    // No sign-in check: signed out, the service answers with a failure notice and the name stays unreported.
    if (auto* service = gameService()) service->unlockAchievement(*serviceId);
}

void PlatformAndroid::onSignInSucceeded(kit::GameServiceEvent& event) {
    logService("Player signed in! : " + event.playerId + "[" + event.playerName + "]");
    dispatchEventWith(PELK_GPLAY_SIGNIN);
}

void PlatformAndroid::onSignedOut() {
    dispatchEventWith(PELK_GPLAY_SIGNOUT);
    logService("Player signed out!");
}

void PlatformAndroid::onAchievementUnlocked(kit::GameServiceEvent& event) {
    // The notice carries the service's id, while the game state is keyed by the game's own name,
    // so the id is mapped back first. An id outside the table leaves the state untouched.
    const auto name = GameServiceAchievements::nameFor(event.achievementId);
    if (!name) {
        logService("unknown achievement '" + event.achievementId + "' unlocked; ignored");
        return;
    }
    GameState::instance().setAchievementAlreadyReported(*name);
    logService("The achievement '" + event.achievementId + "' was unlocked!");
}

void PlatformAndroid::onAchievementsViewDismissed() { logService("Games View dismissed."); }

// Serves both failed sign-ins and failed unlocks. It changes no state, which is what leaves a
// failed achievement open for another submission.
void PlatformAndroid::onServiceFailure(kit::GameServiceEvent& event) {
    logService("ERROR: " + event.type() + ": " + event.reason);
}

// Full screen and sleep -------------------------------------------------------------------------------------

void PlatformAndroid::setImmersive(bool /*value*/) {
    // A desktop window has no immersive mode; the request is only traced.
    kit::Log::line("[Platform] immersive full screen requested: nothing to do on a desktop window");
}

// True lets the desktop's screen saver come on; the entry object passes it when the window is
// deactivated.
void PlatformAndroid::setCanSleep(bool value) { kit::Desktop::instance().setScreenSaverEnabled(value); }

void PlatformAndroid::setAudioToAmbient() {
    // A desktop has no audio session to share with other players; the request is only traced.
    kit::Log::line("[Platform] ambient audio requested: nothing to do on a desktop");
}

// Asset folders ---------------------------------------------------------------------------------------------

void PlatformAndroid::addThemeTextures(ResManager& resManager) {
    const char* folder = Constants::halfTheme ? "themeTextures_png_half" : "themeTextures_png";
    resManager.addDirectories({kit::StorageFolders::resolve(kit::StorageFolder::Application, folder)});
}

namespace {

// The layout sets of the current automatic-layout set; the asset manager builds records in queue order, so the
// tall set, queued last, wins over the mid set.
std::vector<const char*> phoneLayoutFolders() {
    if (Constants::autoSize == "mid") return {"layouts/iphone"};
    if (Constants::autoSize == "tall") return {"layouts/iphone", "layouts/iphone5"};
    // Any other value gives no layout folder at all, and resourceFolders() then leaves out the
    // layout group, developer files included.
    return {};
}

}  // namespace

// Each inner list becomes one enqueue call in addAllResources(), in this order. The result depends
// on scaleFactor, autoSize and developerMode as they stand at the call, so they must be settled
// before it. With "tall" and developer mode on, the third group holds five entries: the iphone
// folder, the iphone5 folder, then the three developer files.
std::vector<std::vector<std::filesystem::path>> PlatformAndroid::resourceFolders() {
    const auto application = [](const char* folder) {
        return kit::StorageFolders::resolve(kit::StorageFolder::Application, folder);
    };
    std::vector<std::vector<std::filesystem::path>> groups = {
        {kit::StorageFolders::resolve(kit::StorageFolder::Documents, VandrelAssetManager::USER_PUZZLE_FOLDER),
         application("puzzles"), application("audio"), application("sounds"), application("themes")},
        {application(Constants::scaleFactor == 2 ? "textures_png/2x" : "textures_png/1x")},
    };
    const auto layouts = phoneLayoutFolders();
    if (layouts.empty()) return groups;
    groups.emplace_back();
    for (const char* folder : layouts) groups.back().push_back(application(folder));
    // No phone file bears these names, so queued last they add to the phone set and replace nothing.
    if (Constants::developerMode) {
        for (const char* file : developerLayoutFiles()) groups.back().push_back(application(file));
    }
    return groups;
}

const std::vector<const char*>& PlatformAndroid::developerLayoutFiles() {
    static const std::vector<const char*> files = {"layouts/desktop_1080/Debug.xml",
                                                   "layouts/desktop_1080/PuzzleMenu.xml",
                                                   "layouts/desktop_1080/PuzzleSaveMenu.xml"};
    return files;
}

void PlatformAndroid::addAllResources(VandrelAssetManager& assets, const MobileDeviceInfo& /*deviceInfo*/) {
    for (const auto& group : resourceFolders()) {
        assets.enqueue(std::vector<VandrelAssetManager::Asset>(group.begin(), group.end()));
    }
    // The same two conditions under which resourceFolders() queues the developer files; otherwise
    // their absence is expected and not worth a line in the log.
    if (!Constants::developerMode || phoneLayoutFolders().empty()) return;
    // The asset manager only traces a missing file when verbose; without these the tools are silently absent.
    for (const auto& file : developerLayoutFiles()) {
        if (!kit::LocalFiles::exists(kit::StorageFolders::resolve(kit::StorageFolder::Application, file))) {
            kit::Log::line(std::string("[Platform] developer layout missing: ") + file +
                           "; the developer panel and puzzle list are not built");
        }
    }
}

void PlatformAndroid::loadLayout(const std::string& path) {
    // The local copy of the pointer keeps the asset manager alive through both calls. Before the
    // root scene has one, the request is dropped.
    const auto assets = Root::assets;
    if (!assets) return;
    assets->enqueue(kit::StorageFolders::resolve(kit::StorageFolder::Application, path));
    assets->loadQueue();
}

// Stored files ----------------------------------------------------------------------------------------------

namespace {

using kit::LocalFiles;
using Path = std::filesystem::path;

// The time in the name of a progress file that this layer wrote: "PELK_" and decimal digits only.
std::optional<std::int64_t> stampOf(const Path& path) {
    constexpr std::string_view prefix = "PELK_";
    const std::string name = path.filename().string();
    // The name must be longer than the prefix, so a bare "PELK_" is refused. "PELK_1700" gives
    // 1700, while "PELK_12a" fails the digit test, as does "PELK_-5", whose sign from_chars would
    // have accepted.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::int64_t stamp = 0;
    const auto [end, error] = std::from_chars(first, last, stamp);
    // Digits alone can still overflow: a number beyond 64 signed bits makes from_chars report an
    // error, and the file then counts as a foreign one, neither read nor rotated.
    if (error != std::errc() || end != last) return std::nullopt;
    return stamp;
}

// A file the game wrote itself, not a folder or a link that merely bears such a name.
bool isPlainFile(const Path& path) {
    std::error_code error;
    // symlink_status looks at the link itself and not at its target, so a link to a regular file
    // is refused. On an error the type is not regular either, and the answer is false.
    return std::filesystem::symlink_status(path, error).type() == std::filesystem::file_type::regular;
}

}  // namespace

std::vector<PlatformAndroid::ProgressFile> PlatformAndroid::progressFilesNewestFirst(std::vector<Path>* others) {
    std::vector<ProgressFile> files;
    for (auto& entry : LocalFiles::list(progressFolder())) {
        if (auto stamp = stampOf(entry)) {
            files.push_back({std::move(entry), *stamp});
        } else if (others) {
            others->push_back(std::move(entry));
        }
    }
    std::sort(files.begin(), files.end(), [](const ProgressFile& a, const ProgressFile& b) {
        // Different names can carry the same stamp, as "PELK_7" and "PELK_007" do. The path then
        // decides, so the order stays the same from one listing to the next whatever order the
        // folder is read in.
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.path.string() > b.path.string();
    });
    return files;
}

Path PlatformAndroid::optionsPath() {
    return kit::StorageFolders::resolve(kit::StorageFolder::ApplicationStorage, "PELK/options");
}

Path PlatformAndroid::progressFolder() {
    return kit::StorageFolders::resolve(kit::StorageFolder::ApplicationStorage, "PELK/progress");
}

Path PlatformAndroid::achievementsPath() {
    return kit::StorageFolders::resolve(kit::StorageFolder::ApplicationStorage, "PELK/Achievements");
}

// The resume record lies in the cache folder, unlike options, progress and achievements, which is
// why sweepStaleTemporaries() visits that folder too.
Path PlatformAndroid::resumePath() { return kit::StorageFolders::resolve(kit::StorageFolder::Cache, "PELK/resume"); }

void PlatformAndroid::saveOptions() {
    // Written over, the file the game could not read would be lost to the defaults.
    if (_isOptionsFileKept) return;
    if (auto written = LocalFiles::write(optionsPath(), buildOptionsBytes()); !written) {
        kit::Log::line("Option save error: " + written.error);
    }
}

void PlatformAndroid::loadOptions() {
    const Path path = optionsPath();
    // No file is the normal state before the first save: the defaults stand and nothing is logged.
    if (!LocalFiles::exists(path)) return;
    try {
        std::string error;
        auto bytes = LocalFiles::read(path, &error, OPTIONS_MAX_BYTES);
        if (bytes && !readOptionsBytes(*bytes)) error = path.string() + " is of a version this game does not read";
        if (bytes && error.empty()) return;
        // Reached when the file cannot be read or has an unknown version. The flag stops
        // saveOptions() from here on, so later changes to the options live in memory only.
        _isOptionsFileKept = true;
        kit::Log::line("Option load error: " + error + "; the options keep their defaults in memory and the file is kept");
    } catch (const std::exception& error) {
        kit::Log::line(std::string("Option load error: ") + error.what());
    }
}

bool PlatformAndroid::saveBytes(const Bytes& bytes) {
    const Path folder = progressFolder();
    // Taken before the new file exists, so that the new file is never the one rotated away.
    std::vector<ProgressFile> listing;
    if (LocalFiles::isDirectory(folder)) listing = progressFilesNewestFirst();

    std::int64_t stamp = kit::WallClock::nowMilliseconds();
    // A clock set back would name this file below the newest one: the next start would take a stale file as the
    // latest, and the next rotation would delete this one. Named just after the newest, it stays the newest.
    if (!listing.empty()) {
        const std::int64_t newest = listing.front().stamp;
        // With a newest file of 2000 and a clock at 1500, the new file is named 2001. If the
        // newest stamp is already the largest 64-bit value there is no number after it, and the
        // clock's time is used as it is.
        if (newest > stamp && newest < std::numeric_limits<std::int64_t>::max()) stamp = newest + 1;
    }
    const Path file = folder / ("PELK_" + std::to_string(stamp));
    if (auto written = LocalFiles::write(file, bytes); !written) {
        kit::Log::line("Data save error: " + written.error);
        return false;
    }
    // Old files go only after the new one is written; a failed write has returned above with every
    // earlier file still in place.
    rotateProgressFiles(file, std::move(listing));
    return true;
}

void PlatformAndroid::rotateProgressFiles(const Path& written, std::vector<ProgressFile> listing) {
    // Two saves in one millisecond write the same name: the listing may already hold the new file.
    listing.erase(std::remove_if(listing.begin(), listing.end(), [&](const ProgressFile& f) { return f.path == written; }),
                  listing.end());
    // The count starts at one for the file just written, which is not in the listing. Were the
    // limit 3, that file and the two newest candidates that may go would stay, and the older ones
    // would be deleted.
    std::size_t kept = 1;
    for (const auto& candidate : listing) {
        // Only the game's own files that this run has read may go: one still to be read, or one that could not be
        // read at all, may hold a best that no other file has.
        const bool mayGo = isPlainFile(candidate.path) && !_savesUnread.count(candidate.path) &&
                           std::find(_savesToRead.begin(), _savesToRead.end(), candidate.path) == _savesToRead.end();
        // The order of the two tests matters: a file that may not go is skipped before the count
        // is raised, so spared files use up none of the places and the folder can hold more than
        // the limit.
        if (!mayGo || ++kept <= PROGRESS_FILES_KEPT) continue;
        std::error_code error;
        if (!std::filesystem::remove(candidate.path, error) || error) {
            // A failed delete is only logged, because the save itself has succeeded. The file
            // turns up in the listing of the next save and is tried again there.
            kit::Log::line("Data delete error: cannot delete " + candidate.path.string() + ": " + error.message());
        }
    }
}

// The callback is stored because reading goes on after this function returns. If the folder is
// missing or holds no progress file, loadNextSave() finds an empty queue and calls it before
// loadSave() returns.
void PlatformAndroid::loadSave(std::function<void()> onLoaded) {
    _onSavesLoaded = std::move(onLoaded);
    const Path folder = progressFolder();
    _savesToRead.clear();
    if (LocalFiles::isDirectory(folder)) {
        std::vector<Path> others;
        for (auto& file : progressFilesNewestFirst(&others)) _savesToRead.push_back(std::move(file.path));
        for (const auto& other : others) {
            kit::Log::line("[Platform] " + other.string() + " is no progress file of the game: not read, left alone");
        }
    }
    _savesFound = _savesToRead.size();
    _savesAccepted = 0;
    _isLatestSave = true;
    loadNextSave();
}

void PlatformAndroid::loadNextSave() {
    // Starts at most one read per call and returns; the completion or failure handler calls the
    // function again for the next file. The loop itself only steps over files that have vanished.
    // One read at a time keeps the merging in newest-first order.
    while (!_savesToRead.empty()) {
        const Path path = _savesToRead.front();
        _savesToRead.erase(_savesToRead.begin());
        // A save during the reading may have rotated it away.
        if (!LocalFiles::exists(path)) continue;
        kit::Log::line("Loading Save " + path.string());
        kit::FileLoader::Request request;
        request.owner = guard();
        request.maxBytes = PROGRESS_MAX_BYTES;
        request.onComplete = [this, path](kit::LocalFiles::Bytes& bytes) {
            kit::Log::line("Loaded Save");
            try {
                // The flag stays true until a file is accepted: if the newest is refused, the
                // second newest is loaded as the latest. After the first success the rest are
                // passed false.
                if (GameState::instance().loadBytes(bytes, _isLatestSave)) {
                    _isLatestSave = false;
                    ++_savesAccepted;
                } else {
                    kit::Log::line("Data load error: " + path.string() + " is no progress this game reads (" +
                                   std::to_string(bytes.size()) + " bytes)");
                    // Recorded so that rotateProgressFiles() never deletes this file during the
                    // run; a file that cannot be read at all is recorded in the failure handler
                    // below.
                    _savesUnread.insert(path);
                }
            } catch (const std::exception& error) {
                // Damage: what it held before the damage is merged, and goes on in the next save.
                kit::Log::line("Data load error: " + path.string() + ": " + error.what());
            }
            // Stands after the try block, so a refused or damaged file does not end the chain and
            // the files behind it still get their turn.
            loadNextSave();
        };
        request.onFailure = [this, path](const std::string& error) {
            kit::Log::line("Data load error: " + error);
            _savesUnread.insert(path);
            loadNextSave();
        };
        kit::FileLoader::load(path, std::move(request));
        return;
    }
    if (_savesFound > 0 && _savesAccepted == 0) {
        kit::Log::line("[Platform] none of the " + std::to_string(_savesFound) +
                       " progress files could be read: the game runs without them, and keeps them");
    }
    // The member is emptied before the call, so the callback runs once per load and may itself
    // start another loadSave() without its new callback being wiped afterwards.
    if (auto onLoaded = std::exchange(_onSavesLoaded, nullptr)) onLoaded();
}

void PlatformAndroid::saveAchievementBytes(const Bytes& bytes) {
    if (auto written = LocalFiles::write(achievementsPath(), bytes); !written) {
        kit::Log::line("Data save error: " + written.error);
    }
}

void PlatformAndroid::saveResume(const ResumeData& resume) {
    // Failures end here as log lines, whether the write reports one or building the record throws,
    // so the caller carries on without a resume record.
    try {
        if (auto written = LocalFiles::write(resumePath(), buildResumeBytes(resume)); !written) {
            kit::Log::line("Data save error: " + written.error);
        }
    } catch (const std::exception& error) {
        kit::Log::line(std::string("Data save error: ") + error.what());
    }
}

// Null stands for every way of having nothing to resume: no file, an unreadable or damaged one, an
// unknown version, or a record with another id. The log tells most of these apart; the caller
// cannot.
std::shared_ptr<ResumeData> PlatformAndroid::loadResume(std::int32_t id) {
    const Path path = resumePath();
    if (!LocalFiles::exists(path)) return nullptr;
    try {
        std::string error;
        auto bytes = LocalFiles::read(path, &error, RESUME_MAX_BYTES);
        if (!bytes) {
            kit::Log::line("resume load error: " + error);
            return nullptr;
        }
        return readResumeBytes(*bytes, id);
    } catch (const std::exception& error) {
        kit::Log::line(std::string("resume load error: ") + error.what());
        return nullptr;
    }
}

void PlatformAndroid::sweepStaleTemporaries() {
    // A save killed before its rename leaves its temporary file; without a sweep, every such kill adds one.
    const Path folders[] = {kit::StorageFolders::path(kit::StorageFolder::ApplicationStorage),
                            kit::StorageFolders::path(kit::StorageFolder::Cache),
                            kit::StorageFolders::resolve(kit::StorageFolder::Documents, "PELK")};
    std::size_t removed = 0;
    for (const Path& folder : folders) removed += LocalFiles::sweepStaleTemporaries(folder);
    if (removed > 0) kit::Log::line("[Platform] removed " + std::to_string(removed) + " stale temporary files");
}

// Byte layouts ----------------------------------------------------------------------------------------------

Platform::Bytes PlatformAndroid::buildOptionsBytes() {
    const GameState& state = GameState::instance();
    kit::ByteWriter writer;
    // The order of these writes is the file format. A new flag belongs at the end, with a higher
    // OPTIONS_VERSION and a matching version test in readOptionsBytes(), or older files would be
    // read wrongly.
    writer.writeShort(OPTIONS_VERSION);
    writer.writeBoolean(state.enabledMusic());
    writer.writeBoolean(state.enabledSoundFX());
    writer.writeBoolean(state.startFullscreen());
    writer.writeBoolean(state.voteDone());
    writer.writeBoolean(state.enabledGameMusic());
    return writer.takeBytes();
}

bool PlatformAndroid::readOptionsBytes(const Bytes& bytes) {
    GameState& state = GameState::instance();
    kit::ByteReader reader(bytes);
    const int version = reader.readShort();
    // An unknown version is refused before any option is set, so false means that the state is
    // unchanged.
    if (version < 1 || version > OPTIONS_VERSION) return false;
    state.setEnabledMusic(reader.readBoolean(), false);
    state.setEnabledSoundFX(reader.readBoolean(), false);
    state.setStartFullscreen(reader.readBoolean(), false);
    // A version 1 file ends after three flags, version 2 adds the vote and version 3 the game
    // music. Options that an older file lacks keep the values they already have.
    if (version >= 2) state.setVoteDone(reader.readBoolean(), false);
    if (version >= 3) state.setEnabledGameMusic(reader.readBoolean(), false);
    return true;
}

Platform::Bytes PlatformAndroid::buildResumeBytes(const ResumeData& resume) {
    kit::ByteWriter writer;
    writer.writeShort(RESUME_VERSION);
    writer.writeInt(resume.id);
    writer.writeUTF(resume.puzzle);
    writer.writeInt(resume.turns);
    // The cell count is not stored, so exactly CELL_COUNT numbers are written: a shorter grid is
    // filled up with zeros and the surplus of a longer one is dropped.
    for (std::size_t cell = 0; cell < ResumeData::CELL_COUNT; ++cell) {
        writer.writeInt(cell < resume.grid.size() ? resume.grid[cell] : 0);
    }
    writer.writeInt(RESUME_END_MARKER);
    return writer.takeBytes();
}

std::shared_ptr<ResumeData> PlatformAndroid::readResumeBytes(const Bytes& bytes, std::int32_t id) {
    kit::ByteReader reader(bytes);
    const int version = reader.readShort();
    if (version < 1 || version > RESUME_VERSION) {
        kit::Log::line("[Platform] resume record refused: version " + std::to_string(version) + " is not one of 1 to " +
                       std::to_string(RESUME_VERSION));
        return nullptr;
    }
    // Another id is a record of an earlier sleep, not damage.
    if (reader.readInt() != id) return nullptr;
    auto resume = std::make_shared<ResumeData>();
    resume->puzzle = reader.readUTF();
    resume->turns = reader.readInt();
    // Reads as many cells as a new ResumeData has in its grid, which must match the CELL_COUNT
    // numbers written; a difference would shift every read after it.
    for (auto& colour : resume->grid) colour = reader.readInt();
    // The marker is the last value written, so finding it shows that the fields before it were
    // read in step. Version 1 records carry none and are accepted without the test.
    if (version >= 2 && reader.readInt() != RESUME_END_MARKER) {
        kit::Log::line("[Platform] resume record refused: its end marker is not " + std::to_string(RESUME_END_MARKER));
        return nullptr;
    }
    return resume;
}

}  // namespace pelk
