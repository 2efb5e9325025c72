/*
 * Follows encoded pictures through the decoder: requests go in through ask, workers decode them,
 * and the callbacks arrive when the run loop takes a turn. The fixture drives that loop by a
 * manual clock, so nothing is delivered until a test calls turn. Each callback made through ask
 * appends to arrivals, which lets the tests check order as well as content. By default a turn
 * waits for the outstanding decoding; the tests also switch that off, hold pictures back, drop
 * owners and end the decoder early.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../time/ManualClock.h"
#include "kit/render/Bitmap.h"
#include "kit/render/ImageDecoder.h"
#include "kit/time/RunLoop.h"

namespace {

using kit::Bitmap;
using kit::ImageDecoder;

// Goes through a temporary file because savePng writes to a path. The name depends on the width
// alone, which is enough here as the file is removed before the function returns.
std::vector<std::uint8_t> pngOf(int width, int height, std::uint32_t argb) {
    Bitmap picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.setPixel(x, y, argb);
    }
    const std::string path = ::testing::TempDir() + "image_decoder_" + std::to_string(width) + ".png";
    EXPECT_TRUE(picture.savePng(path));
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

// What came back: the picture's width, or -1 for a refusal.
struct Arrival {
    // The number given to ask, which ties an arrival to its request whatever the order of
    // delivery.
    int index;
    int width;
    std::string error;
};

class ImageDecoderTest : public ::testing::Test {
protected:
    // The callback captures the fixture itself, so it may run only while the fixture is alive.
    void ask(std::vector<std::uint8_t> bytes, int index, kit::Guard owner = {}) {
        decoder->decode(
            std::move(bytes),
            [this, index](std::optional<Bitmap> bitmap, const std::string& error) {
                arrivals.push_back({index, bitmap ? bitmap->width() : -1, error});
            },
            std::move(owner));
    }
    void turn() { clock.runAt(clock.now + 1); }

    // Declared first so that it goes last, after the decoder has cleared its calls.
    kittest::ManualClock clock{1000};
    kit::RunLoop& loop = clock.loop;
    std::unique_ptr<ImageDecoder> decoder = std::make_unique<ImageDecoder>(4);
    std::vector<Arrival> arrivals;
};

TEST_F(ImageDecoderTest, picturesComeBackOnTheNextTurnInTheOrderAskedWhateverTheirSize) {
    // Large first, so that the workers finish out of order; a refusal keeps its place.
    const std::vector<int> widths{600, 1, 300, -1, 40, 2};
    // The -1 entry does double duty: it selects four bytes that are no picture, and it is also the
    // width the callback records for a refusal.
    for (std::size_t i = 0; i < widths.size(); ++i) {
        ask(widths[i] > 0 ? pngOf(widths[i], 200, 0xFF336699) : std::vector<std::uint8_t>{'n', 'o', 'p', 'e'},
            static_cast<int>(i));
    }
    // Asking never calls back on the spot, not even for bytes that cannot be decoded.
    EXPECT_TRUE(arrivals.empty());
    EXPECT_EQ(decoder->pendingCount(), widths.size());
    turn();
    ASSERT_EQ(arrivals.size(), widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(arrivals[i].index, static_cast<int>(i));
        EXPECT_EQ(arrivals[i].width, widths[i]);
        EXPECT_EQ(arrivals[i].error.empty(), widths[i] > 0) << arrivals[i].error;
    }
    EXPECT_EQ(decoder->pendingCount(), 0u);
}

TEST_F(ImageDecoderTest, aRequestMadeFromACallbackComesOnALaterTurn) {
    const auto bytes = pngOf(8, 8, 0xFFFFFFFF);
    // The bytes are captured by reference and used again inside the callback, so they must stay
    // alive through the first turn.
    decoder->decode(bytes, [&](std::optional<Bitmap>, const std::string&) {
        arrivals.push_back({0, 8, {}});
        ask(bytes, 1);
    });
    turn();
    ASSERT_EQ(arrivals.size(), 1u);
    turn();
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[1].index, 1);
}

TEST_F(ImageDecoderTest, anOwnerGoneSkipsItsCallbackAndHoldsUpNothing) {
    auto owner = std::make_shared<int>(0);
    ask(pngOf(300, 300, 0xFF000000), 0, kit::Guard(owner));
    ask(pngOf(4, 4, 0xFF000000), 1);
    // The owner goes after the request was made but before delivery. The guard does not keep it
    // alive, and the second picture still arrives on the same turn.
    owner.reset();
    turn();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].index, 1);
}

TEST_F(ImageDecoderTest, requestsTheRunLoopDroppedAreForgotten) {
    ask(pngOf(4, 4, 0xFF000000), 0);
    // Clearing the loop throws away the delivery already scheduled. The decoder must notice this
    // and schedule anew for the next request, or the second picture would never come.
    loop.clear();
    ask(pngOf(5, 5, 0xFF000000), 1);
    turn();
    ASSERT_EQ(arrivals.size(), 1u);
    EXPECT_EQ(arrivals[0].index, 1);
    EXPECT_EQ(decoder->pendingCount(), 0u);
}

TEST_F(ImageDecoderTest, withoutWaitingATurnGoesOnAndThePicturesStillComeInOrder) {
    decoder->setWaitsForDecoding(false);
    for (int i = 0; i < 12; ++i) ask(pngOf(400 - i * 30, 300, 0xFF102030), i);
    // Turns no longer block here, so the test keeps turning until nothing is pending. The limit
    // runs on the real clock and makes a stuck decoder fail the count below instead of hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (decoder->pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        turn();
        std::this_thread::yield();
    }
    ASSERT_EQ(arrivals.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(arrivals[i].index, i);
}

TEST_F(ImageDecoderTest, heldPicturesComeBackInOrderOnTheFirstTurnAfterTheHold) {
    decoder->setHoldsPictures(true);
    ask(pngOf(200, 20, 0xFF102030), 0);
    ask(pngOf(3, 3, 0xFF102030), 1);
    // Held pictures stay pending however many turns pass; they are neither dropped nor delivered.
    for (int i = 0; i < 5; ++i) turn();
    EXPECT_TRUE(arrivals.empty());
    EXPECT_EQ(decoder->pendingCount(), 2u);
    decoder->setHoldsPictures(false);
    turn();
    ASSERT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(arrivals[0].index, 0);
    EXPECT_EQ(arrivals[1].width, 3);
}

TEST_F(ImageDecoderTest, aDecoderEndedWithWorkInFlightCallsNothingBack) {
    for (int i = 0; i < 8; ++i) ask(pngOf(500, 500, 0xFF808080), i);
    // Ending the decoder must also withdraw its scheduled call from the loop, which outlives it.
    decoder.reset();
    turn();
    EXPECT_TRUE(arrivals.empty());
    EXPECT_FALSE(loop.hasPending());
}

TEST(ImageDecoder, thePoolIsSmallAndSizedToTheMachine) {
    const unsigned workers = ImageDecoder::instance().workerCount();
    EXPECT_GE(workers, 1u);
    EXPECT_LE(workers, 4u);
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    EXPECT_LE(workers, std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace
