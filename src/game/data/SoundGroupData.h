#pragma once

#include <string>

#include "kit/xml/XmlElement.h"

namespace pelk {

// One sound group as read from its file: which loaded sounds form it and the limits it plays under. Held by the
// asset manager; the sound manager builds its group from it.
class SoundGroupData {
public:
    // False unless the element is a "SoundGroupData"; absent optional attributes keep their defaults.
    bool initWithXML(const kit::XmlElement& xml);

    std::string name;
    // Least seconds between two starts of the group.
    double minDelay = 0;
    // Most sounds of the group playing at once; -1 is no limit.
    int maxInstances = -1;
    // Range 0..1 of the random lowering of each sound's volume.
    double volumeVary = 0;
    std::string soundsPrefix;
};

}  // namespace pelk
