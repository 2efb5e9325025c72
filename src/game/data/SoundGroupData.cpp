/*
 * Fills a sound group's settings from one XML element, leaving them untouched when the tag
 * differs.
 */
#include "game/data/SoundGroupData.h"

namespace pelk {

bool SoundGroupData::initWithXML(const kit::XmlElement& xml) {
    if (xml.localName() != "SoundGroupData") return false;
    name = xml.attributeText("name");
    soundsPrefix = xml.attributeText("soundsPrefix");
    // The present value is the fallback, so a second read keeps limits the new element omits.
    minDelay = xml.attributeNumber("minDelay", minDelay);
    maxInstances = xml.attributeInt("maxInstances", maxInstances);
    volumeVary = xml.attributeNumber("volumeVary", volumeVary);
    return true;
}

}  // namespace pelk
