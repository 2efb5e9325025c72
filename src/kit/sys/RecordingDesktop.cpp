/*
 * Stores addresses and clipboard text in public fields, where a test can read them back.
 */
#include "kit/sys/RecordingDesktop.h"

namespace kit {

bool RecordingDesktop::openUrl(const std::string& url) {
    openedUrls.push_back(url);
    return isOpeningAccepted;
}

bool RecordingDesktop::setClipboardText(const std::string& text) {
    clipboard = text;
    return true;
}

}  // namespace kit
