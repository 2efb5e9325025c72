#include "kit/render/ImageDecoder.h"

#include <algorithm>

namespace kit {

namespace {
// One core is the game's; a phone's other cores are shared with the system, and the game rarely decodes more than
// two pictures at once.
constexpr unsigned MAX_WORKERS = 4;
// How often the shell's own loop looks for a finished picture.
constexpr double POLL_MILLISECONDS = 1;

unsigned workersForThisMachine() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, MAX_WORKERS);
}
}  // namespace

struct ImageDecoder::Request {
    // The worker's part, under the mutex once the request is queued.
    std::vector<std::uint8_t> bytes;
    std::optional<Bitmap> bitmap;
    std::string error;
    bool isDecoded = false;
    // The game thread's part.
    Callback onDecoded;
    Guard owner;
    RunLoop::TimeoutId poll = 0;
};

ImageDecoder& ImageDecoder::instance() {
    static ImageDecoder decoder(workersForThisMachine());
    return decoder;
}

ImageDecoder::ImageDecoder(unsigned workers) : _workerCount(std::max(1u, workers)) {}

ImageDecoder::~ImageDecoder() {
    {
        std::lock_guard lock(_mutex);
        _isStopping = true;
    }
    _hasWork.notify_all();
    for (auto& worker : _workers) worker.join();
    for (const auto& request : _order) RunLoop::instance().clearTimeout(request->poll);
}

void ImageDecoder::decode(std::vector<std::uint8_t> bytes, Callback onDecoded, Guard owner) {
    auto request = std::make_shared<Request>();
    request->bytes = std::move(bytes);
    request->onDecoded = std::move(onDecoded);
    request->owner = std::move(owner);
    _order.push_back(request);
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(request);
        if (_workers.size() < _workerCount && _workers.size() < _queue.size()) {
            _workers.emplace_back([this] { work(); });
        }
    }
    _hasWork.notify_one();
    schedulePoll(request, 0);
}

void ImageDecoder::work() {
    for (;;) {
        std::shared_ptr<Request> request;
        {
            std::unique_lock lock(_mutex);
            _hasWork.wait(lock, [this] { return _isStopping || !_queue.empty(); });
            if (_isStopping) return;
            request = std::move(_queue.front());
            _queue.pop_front();
        }
        // The bytes are this worker's alone until the request is marked decoded.
        std::string error;
        std::optional<Bitmap> bitmap = Bitmap::decode(request->bytes, error);
        {
            std::lock_guard lock(_mutex);
            request->bytes = {};
            request->bitmap = std::move(bitmap);
            request->error = std::move(error);
            request->isDecoded = true;
        }
        _hasDecoded.notify_all();
    }
}

void ImageDecoder::schedulePoll(const std::shared_ptr<Request>& request, double milliseconds) {
    // The run loop holds the request weakly: what it drops is dropped here too.
    std::weak_ptr<Request> weak = request;
    request->poll = RunLoop::instance().setTimeout(
        [this, weak] {
            if (auto request = weak.lock()) poll(request);
        },
        milliseconds);
}

void ImageDecoder::poll(const std::shared_ptr<Request>& request) {
    request->poll = 0;
    RunLoop& loop = RunLoop::instance();
    // Earlier requests whose poll the run loop dropped will never be handed back; they hold up nothing.
    while (!_order.empty() && _order.front() != request && !loop.isPending(_order.front()->poll)) _order.pop_front();
    if (_holdsPictures || _order.empty() || _order.front() != request) {
        if (std::find(_order.begin(), _order.end(), request) != _order.end()) schedulePoll(request, POLL_MILLISECONDS);
        return;
    }
    {
        std::unique_lock lock(_mutex);
        if (!request->isDecoded && !_waitsForDecoding) {
            lock.unlock();
            schedulePoll(request, POLL_MILLISECONDS);
            return;
        }
        _hasDecoded.wait(lock, [&] { return request->isDecoded; });
    }
    _order.pop_front();
    auto onDecoded = std::move(request->onDecoded);
    if (onDecoded && request->owner.isAlive()) onDecoded(std::move(request->bitmap), request->error);
}

}  // namespace kit
