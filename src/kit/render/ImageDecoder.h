#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kit/render/Bitmap.h"
#include "kit/time/RunLoop.h"
#include "kit/util/Guard.h"

namespace kit {

// Decodes PNG and JPEG bytes on a small pool of worker threads and hands each picture back on the game thread,
// on a later turn of the run loop, in the order the pictures were asked for.
//
// The program's only threads of its own. A worker touches nothing but the bytes and the pixels of the request it
// took; the callbacks, the run loop and everything they reach stay on the game thread. One instance, made on first
// use; its workers start with the first request and are joined when it goes.
class ImageDecoder {
public:
    // The picture, or none and the reason it did not decode (not logged: the caller knows what the file was).
    using Callback = std::function<void(std::optional<Bitmap> bitmap, const std::string& error)>;

    static ImageDecoder& instance();
    // A pool of its own, for tests; at least one worker.
    explicit ImageDecoder(unsigned workers);
    ~ImageDecoder();
    ImageDecoder(const ImageDecoder&) = delete;
    ImageDecoder& operator=(const ImageDecoder&) = delete;

    // Never calls back within this call; after the callbacks of every earlier request; not at all once `owner`
    // is gone, nor when the run loop drops its pending calls (a test's clear()).
    void decode(std::vector<std::uint8_t> bytes, Callback onDecoded, Guard owner = {});

    // On (the default), a turn waits for the pictures asked for before it, so that runs stepped by hand (tests,
    // the headless program) see each picture on the same turn on every machine. The shell's own loop turns it
    // off: a picture then comes on the first turn after its worker is done, and the frames go on meanwhile.
    void setWaitsForDecoding(bool waits) { _waitsForDecoding = waits; }
    // On, nothing is handed back, decoded or not, until it is turned off: for tests of what runs while a picture
    // is still on its way, on a clock stepped by hand.
    void setHoldsPictures(bool holds) { _holdsPictures = holds; }
    unsigned workerCount() const { return _workerCount; }
    // Requests not yet handed back.
    std::size_t pendingCount() const { return _order.size(); }

private:
    struct Request;

    void work();
    void poll(const std::shared_ptr<Request>& request);
    void schedulePoll(const std::shared_ptr<Request>& request, double milliseconds);

    const unsigned _workerCount;
    bool _waitsForDecoding = true;
    bool _holdsPictures = false;
    // Game thread only: every request not yet handed back, oldest first.
    std::deque<std::shared_ptr<Request>> _order;

    // Below: shared with the workers, under the mutex.
    std::mutex _mutex;
    std::condition_variable _hasWork;
    std::condition_variable _hasDecoded;
    std::deque<std::shared_ptr<Request>> _queue;
    bool _isStopping = false;
    std::vector<std::thread> _workers;
};

}  // namespace kit
