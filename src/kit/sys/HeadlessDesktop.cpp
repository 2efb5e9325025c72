/*
 * Diverts addresses to the wrapped desktop's clipboard; openUrl answers whether that copy
 * succeeded.
 */
#include "kit/sys/HeadlessDesktop.h"

#include "kit/util/Log.h"

namespace kit {

bool HeadlessDesktop::openUrl(const std::string& url) {
    Log::line("[Desktop] headless: " + url + " put on the clipboard");
    return _inner->setClipboardText(url);
}

}  // namespace kit
