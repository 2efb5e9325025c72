#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kit {
class Texture;
}

namespace pelk {

class StageData;
class ThemeData;
class ThumbStageCacher;

// The puzzle pictures of the stage pages by puzzle name, made on first use and kept for the whole run. It owns the
// stage cachers while they draw; every picture is a region of its stage's sheet, which the regions keep alive.
class ThumbnailCache {
public:
    using Callback = std::function<void()>;

    static ThumbnailCache& instance();

    ThumbnailCache() = default;
    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;

    // Draws the stage's missing pictures, one a frame, then calls onCached; at once when nothing is missing or
    // there is no theme to draw with (a null stage included).
    void cacheSingleStage(const std::shared_ptr<const StageData>& stage, Callback onCached = {});

    // Stores or replaces the picture of that name.
    void addThumbForPuzzle(const std::string& name, std::shared_ptr<kit::Texture> render);
    // Null until the puzzle's picture has been drawn.
    std::shared_ptr<kit::Texture> getThumbForPuzzle(const std::string& name) const;

    // The theme of that name from the asset manager; an unknown name draws with the default theme, logged once
    // per name. Null when neither exists.
    std::shared_ptr<ThemeData> findTheme(const std::string& name);

    // Stops the cachers at work (no callback follows) and forgets every picture; for tests.
    void clear();
    std::size_t numCachersRunning() const { return _cachers.size(); }

private:
    void release(const ThumbStageCacher* cacher);

    std::map<std::string, std::shared_ptr<kit::Texture>> _cache;
    std::vector<std::shared_ptr<ThumbStageCacher>> _cachers;
    std::set<std::string> _unknownThemesLogged;
};

}  // namespace pelk
