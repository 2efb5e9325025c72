#include "game/animIntro.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "kit/display/Quad.h"
#include "kit/events/Event.h"

namespace pelk {

namespace {

constexpr double PI = std::numbers::pi;
constexpr int CELLS = 4;
constexpr double CELL = animIntro::SQUARE_SIDE / CELLS;

// The title square's papers, row by row: yellow, blue, red and green in diagonal bands.
constexpr std::uint32_t RED = 0xDD462E, BLUE = 0x2F5FA8, YELLOW = 0xF2C14E, GREEN = 0x3E9E6E;
constexpr std::uint32_t COLOURS[16] = {YELLOW, BLUE,   RED,    GREEN,  BLUE,  RED,    GREEN, YELLOW,
                                       RED,    GREEN,  YELLOW, BLUE,   GREEN, YELLOW, BLUE,  RED};

// Frames of the story: the sheets arrive one after another, rest together, then fold away from the bottom right.
constexpr int FIRST_ARRIVAL = 6;
constexpr int ARRIVAL_GAP = 10;
constexpr int FLIGHT_FRAMES = 64;
constexpr int FIRST_FOLD = 262;
constexpr int FOLD_GAP = 5;
constexpr int FOLD_FRAMES = 34;

struct Pose {
    double x = 0, y = 0;
    double rotation = 0;
    double scale = 1;
    // The turn about the fold axis: 0 lies face up, pi face down.
    double flip = 0;
    // The fold axis points along this angle of the sheet's own frame; the sheet hinges on `hinge` units along it.
    double axisAngle = 0;
    double hinge = 0;
    // How high the sheet is off the table: its shadow's offset.
    double lift = 0;
    double alpha = 1;
};

double easeOutCubic(double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

std::uint32_t shade(std::uint32_t colour, double factor, double towardsWhite) {
    auto channel = [&](int shift) {
        const double c = ((colour >> shift) & 0xFF) / 255.0;
        const double paled = c + (1 - c) * towardsWhite;
        return static_cast<std::uint32_t>(std::lround(std::clamp(paled * factor, 0.0, 1.0) * 255)) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

int arrivalRank(int index) {
    // Diagonal waves from the top left, so the square grows from one corner.
    const int row = index / CELLS, column = index % CELLS;
    int rank = 0;
    for (int other = 0; other < 16; ++other) {
        const int r = other / CELLS, c = other % CELLS;
        if (r + c < row + column || (r + c == row + column && c < column)) ++rank;
    }
    return rank;
}

Pose poseAt(int index, int frame) {
    const int row = index / CELLS, column = index % CELLS;
    const double homeX = animIntro::SQUARE_CENTRE_X + (column - 1.5) * CELL;
    const double homeY = animIntro::SQUARE_CENTRE_Y + (row - 1.5) * CELL;
    const int rank = arrivalRank(index);
    Pose pose;
    pose.x = homeX;
    pose.y = homeY;

    const int arrival = FIRST_ARRIVAL + ARRIVAL_GAP * rank;
    if (frame < arrival) {
        pose.alpha = 0;
        return pose;
    }
    const double flight = clamp01(static_cast<double>(frame - arrival) / FLIGHT_FRAMES);
    if (flight < 1) {
        // From far off the screen, each sheet from its own side, turning face up as it comes down.
        const double e = easeOutCubic(flight);
        const double from = rank * 2.39996 + 0.6;
        const double distance = 900 * (1 - e);
        pose.x = homeX + std::cos(from) * distance;
        pose.y = homeY + std::sin(from) * distance;
        pose.rotation = (rank % 2 == 0 ? 1.6 : -1.4) * (1 - e);
        pose.scale = 1 + 0.45 * (1 - e);
        pose.flip = PI * (1 - std::min(1.0, e * 1.15));
        pose.axisAngle = from;
        pose.lift = 1 - e;
        return pose;
    }

    // Folded over its top-left edge, the last sheet first, and gone by the script frame.
    const int foldRank = (CELLS - 1 - row) + (CELLS - 1 - column);
    const double fold = clamp01(static_cast<double>(frame - FIRST_FOLD - FOLD_GAP * foldRank) / FOLD_FRAMES);
    if (fold > 0) {
        pose.flip = PI * fold * fold;
        pose.axisAngle = PI * 1.25;
        pose.hinge = CELL / 2 * std::numbers::sqrt2;
        pose.lift = std::sin(PI * fold) * 0.4;
        pose.alpha = fold < 0.6 ? 1 : 1 - (fold - 0.6) / 0.4;
    }
    return pose;
}

// The corners of a sheet in the pose, in the quad's order (top left, top right, bottom left, bottom right).
std::array<std::array<double, 2>, 4> cornersOf(const Pose& pose) {
    const double half = CELL / 2 * pose.scale;
    const double ux = std::cos(pose.axisAngle), uy = std::sin(pose.axisAngle);
    // Turning by `flip` about the line through the hinge, at right angles to the axis, shortens each point's
    // distance along the axis from the hinge by cos(flip): a fold seen from above.
    const double squash = std::cos(pose.flip);
    const double c = std::cos(pose.rotation), s = std::sin(pose.rotation);
    const double local[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
    std::array<std::array<double, 2>, 4> corners{};
    for (int i = 0; i < 4; ++i) {
        const double along = local[i][0] * ux + local[i][1] * uy;
        const double moved = pose.hinge * pose.scale + (along - pose.hinge * pose.scale) * squash;
        const double px = local[i][0] + (moved - along) * ux;
        const double py = local[i][1] + (moved - along) * uy;
        corners[i] = {pose.x + px * c - py * s, pose.y + px * s + py * c};
    }
    return corners;
}

}  // namespace

animIntro::animIntro() {
    // In arrival order, so a sheet in the air lies over those already down.
    std::array<int, SHEETS> order{};
    for (int i = 0; i < SHEETS; ++i) order[static_cast<std::size_t>(arrivalRank(i))] = i;
    for (int index : order) {
        auto shadow = std::make_shared<kit::Quad>(CELL, CELL, 0x000000);
        auto sheet = std::make_shared<kit::Quad>(CELL, CELL, COLOURS[index]);
        _shadows[static_cast<std::size_t>(index)] = shadow;
        _sheets[static_cast<std::size_t>(index)] = sheet;
        addChild(shadow);
        addChild(sheet);
    }
    setTouchable(false);
    showFrame(1);
}

void animIntro::gotoAndStop(int frame) {
    const int clamped = std::clamp(frame, 1, TOTAL_FRAMES);
    if (clamped == _currentFrame) return;
    showFrame(clamped);
    if (clamped == SCRIPT_FRAME) onScriptFrame();
}

void animIntro::showFrame(int frame) {
    _currentFrame = frame;
    for (int i = 0; i < SHEETS; ++i) {
        const Pose pose = poseAt(i, frame);
        auto& sheet = *_sheets[static_cast<std::size_t>(i)];
        auto& shadow = *_shadows[static_cast<std::size_t>(i)];
        const bool isShown = pose.alpha > 0;
        sheet.setVisible(isShown);
        shadow.setVisible(isShown);
        if (!isShown) continue;
        const auto corners = cornersOf(pose);
        // Face down shows the paper's paler back; any tilt dims it a little.
        const bool isFaceUp = std::cos(pose.flip) >= 0;
        const double light = 0.78 + 0.22 * std::abs(std::cos(pose.flip));
        const std::uint32_t base = COLOURS[i];
        const double shadowX = 4 + 26 * pose.lift, shadowY = 6 + 38 * pose.lift;
        for (int v = 0; v < 4; ++v) {
            sheet.setVertexPosition(v, corners[static_cast<std::size_t>(v)][0], corners[static_cast<std::size_t>(v)][1]);
            shadow.setVertexPosition(v, corners[static_cast<std::size_t>(v)][0] + shadowX,
                                     corners[static_cast<std::size_t>(v)][1] + shadowY);
            // Lit from above: the top edge brighter than the bottom.
            const double sheen = v < 2 ? 1.06 : 0.92;
            sheet.setVertexColour(v, shade(base, light * sheen, isFaceUp ? 0 : 0.5));
        }
        sheet.setAlpha(pose.alpha);
        shadow.setAlpha(pose.alpha * (0.38 - 0.18 * pose.lift));
    }
}

void animIntro::onScriptFrame() {
    doneEvent = std::make_shared<kit::Event>(kit::Event::COMPLETE);
    dispatchEvent(*doneEvent);
}

}  // namespace pelk
