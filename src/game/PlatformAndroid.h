#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "game/Platform.h"
#include "game/utils/EventMap.h"

namespace kit {
class GameService;
class GameServiceEvent;
}  // namespace kit

namespace pelk {

// The platform layer of this target, running over the kit; installed once by the entry object.
class PlatformAndroid : public Platform {
public:
    // Creates a PlatformAndroid, installs it as the platform and returns it.
    static std::shared_ptr<PlatformAndroid> setPlatformNone();
    ~PlatformAndroid() override;

    static constexpr int OPTIONS_VERSION = 3;
    static constexpr int RESUME_VERSION = 2;
    static constexpr std::int32_t RESUME_END_MARKER = 12345;

    // The byte layouts this layer owns. The readers apply or build as they read and throw
    // kit::EndOfStreamError for bytes cut short; the file operations catch it.
    static Bytes buildOptionsBytes();
    // Applies each option in file order through the progress store's setters, without saving; false, applying
    // nothing, for a version this reader does not know.
    static bool readOptionsBytes(const Bytes& bytes);
    static Bytes buildResumeBytes(const ResumeData& resume);
    // The record when the bytes carry `id` and are whole, else null.
    static std::shared_ptr<ResumeData> readResumeBytes(const Bytes& bytes, std::int32_t id);

    // Stored files. Every write replaces the whole file atomically; failures are logged, never passed on.
    void saveOptions() override;
    void loadOptions() override;
    bool saveBytes(const Bytes& bytes) override;
    void loadSave(std::function<void()> onLoaded) override;
    void saveAchievementBytes(const Bytes& bytes) override;
    void saveResume(const ResumeData& resume) override;
    std::shared_ptr<ResumeData> loadResume(std::int32_t id) override;

    // Rotation brings the game's own progress files down to this many, the oldest going first.
    static constexpr std::size_t PROGRESS_FILES_KEPT = 20;
    // The largest file each reader takes, well above what the writers write (7 bytes of options, a progress file
    // of a few hundred bytes); the resume file's name may be a whole UTF string.
    static constexpr std::size_t OPTIONS_MAX_BYTES = 1024;
    static constexpr std::size_t RESUME_MAX_BYTES = 656 + 0xFFFF;
    static constexpr std::size_t PROGRESS_MAX_BYTES = 1024 * 1024;
    // One of the game's own progress files ("PELK_" and the decimal time of writing) and that time.
    struct ProgressFile {
        std::filesystem::path path;
        std::int64_t stamp = 0;
    };
    // The game's own progress files of the folder, newest first by the number in their names (as text, a stamp
    // of one digit more would sort below every other). Anything else in the folder goes to `others`.
    static std::vector<ProgressFile> progressFilesNewestFirst(std::vector<std::filesystem::path>* others = nullptr);
    static std::filesystem::path optionsPath();
    static std::filesystem::path progressFolder();
    static std::filesystem::path achievementsPath();
    static std::filesystem::path resumePath();

    Picture Background() const override { return _background; }
    void setBackground(Picture picture) override { _background = std::move(picture); }
    Picture BackgroundHD() const override { return _backgroundHD; }
    void setBackgroundHD(Picture picture) override { _backgroundHD = std::move(picture); }
    Picture preloadImage() const override { return _preloadImage; }
    void setPreloadImage(Picture picture) override { _preloadImage = std::move(picture); }
    Picture preloadImageHD() const override { return _preloadImageHD; }
    void setPreloadImageHD(Picture picture) override { _preloadImageHD = std::move(picture); }
    AtlasXML preloadImageXML() const override { return _preloadImageXML; }
    void setPreloadImageXML(AtlasXML xml) override { _preloadImageXML = std::move(xml); }
    AtlasXML preloadImageXMLHD() const override { return _preloadImageXMLHD; }
    void setPreloadImageXMLHD(AtlasXML xml) override { _preloadImageXMLHD = std::move(xml); }

    // Asset folders.
    void addThemeTextures(ResManager& resManager) override;
    // Enqueues the folders of resourceFolders(), one call of the asset manager per group; loads nothing. Logs each
    // developer layout file that developer mode asks for and that is missing.
    void addAllResources(VandrelAssetManager& assets, const MobileDeviceInfo& deviceInfo) override;
    // With the asset manager in place, loads that application folder at once; before it, nothing.
    void loadLayout(const std::string& path) override;
    // The asset folders for the current configuration, in the order they are enqueued: data and sound folders,
    // the textures of the scale factor, then the layout sets (the tall set after the mid set it overrides) and, in
    // developer mode, the developer screens' layout files after them.
    static std::vector<std::vector<std::filesystem::path>> resourceFolders();
    // The desktop set's files of the developer screens ("Debug", "PuzzleMenu", "PuzzleSaveMenu"), which phones
    // load only in developer mode; relative to the application folder.
    static const std::vector<const char*>& developerLayoutFiles();

    // Game service. Sign-in state is the service's own; answers arrive later as notices.
    void loginGamecenter() override;
    void logoutGamecenter() override;
    // Not only a question: an answer of false also sends PELK_GPLAY_SIGNOUT, so the screens show the sign-in.
    bool isGCLoggedIn() override;
    void showAchievements() override;
    // Only the name is used.
    void submitAchievment(const std::string& name, double value, bool banner, bool shouldSave = true) override;

    // Full screen, sleep and the audio session.
    void setImmersive(bool value) override;
    // Lets the desktop's screen saver start, or holds it off.
    void setCanSleep(bool value) override;
    void setAudioToAmbient() override;

protected:
    // Connects the game service installed at that moment, for the whole run.
    PlatformAndroid();

private:
    kit::GameService* gameService() const;
    void onSignInSucceeded(kit::GameServiceEvent& event);
    void onSignedOut();
    void onAchievementUnlocked(kit::GameServiceEvent& event);
    void onAchievementsViewDismissed();
    void onServiceFailure(kit::GameServiceEvent& event);

    void loadNextSave();
    // Deletes the oldest of the game's own progress files beyond PROGRESS_FILES_KEPT; `listing` is the folder's
    // progress files, newest first, as they were before `written` was.
    void rotateProgressFiles(const std::filesystem::path& written, std::vector<ProgressFile> listing);
    // Removes the temporary files of saves whose process ended before their rename.
    static void sweepStaleTemporaries();

    // Progress files still to read, newest first, and whether the next one the store accepts is the latest.
    std::vector<std::filesystem::path> _savesToRead;
    bool _isLatestSave = true;
    std::size_t _savesFound = 0;
    std::size_t _savesAccepted = 0;
    // Files of this run's reading that could not be read at all, or whose version it does not know: never
    // rotated away.
    std::set<std::filesystem::path> _savesUnread;
    // The options file existed and could not be read: it is never written over in this run.
    bool _isOptionsFileKept = false;
    std::function<void()> _onSavesLoaded;

    // The start-up pictures, copied out of the program once; the start-up clears them after its one read.
    Picture _background;
    Picture _backgroundHD;
    Picture _preloadImage;
    Picture _preloadImageHD;
    AtlasXML _preloadImageXML;
    AtlasXML _preloadImageXMLHD;

    kit::GameService* _gameService = nullptr;
    kit::Guard _gameServiceAlive;
    EventMap _eventMap;
};

}  // namespace pelk
