#include "game/PlatformAndroid.h"

#include "game/data/ResumeData.h"
#include "game/model/GameState.h"
#include "kit/storage/ByteReader.h"
#include "kit/storage/ByteWriter.h"

namespace pelk {

std::shared_ptr<PlatformAndroid> PlatformAndroid::setPlatformNone() {
    std::shared_ptr<PlatformAndroid> platform(new PlatformAndroid());
    install(platform);
    return platform;
}

// Byte layouts ----------------------------------------------------------------------------------------------

Platform::Bytes PlatformAndroid::buildOptionsBytes() {
    const GameState& state = GameState::instance();
    kit::ByteWriter writer;
    writer.writeShort(OPTIONS_VERSION);
    writer.writeBoolean(state.enabledMusic());
    writer.writeBoolean(state.enabledSoundFX());
    writer.writeBoolean(state.startFullscreen());
    writer.writeBoolean(state.voteDone());
    writer.writeBoolean(state.enabledGameMusic());
    return writer.takeBytes();
}

void PlatformAndroid::readOptionsBytes(const Bytes& bytes) {
    GameState& state = GameState::instance();
    kit::ByteReader reader(bytes);
    const int version = reader.readShort();
    if (version < 1 || version > OPTIONS_VERSION) return;
    state.setEnabledMusic(reader.readBoolean(), false);
    state.setEnabledSoundFX(reader.readBoolean(), false);
    state.setStartFullscreen(reader.readBoolean(), false);
    if (version >= 2) state.setVoteDone(reader.readBoolean(), false);
    if (version >= 3) state.setEnabledGameMusic(reader.readBoolean(), false);
}

Platform::Bytes PlatformAndroid::buildResumeBytes(const ResumeData& resume) {
    kit::ByteWriter writer;
    writer.writeShort(RESUME_VERSION);
    writer.writeInt(resume.id);
    writer.writeUTF(resume.puzzle);
    writer.writeInt(resume.turns);
    for (std::size_t cell = 0; cell < ResumeData::CELL_COUNT; ++cell) {
        writer.writeInt(cell < resume.grid.size() ? resume.grid[cell] : 0);
    }
    writer.writeInt(RESUME_END_MARKER);
    return writer.takeBytes();
}

std::shared_ptr<ResumeData> PlatformAndroid::readResumeBytes(const Bytes& bytes, std::int32_t id) {
    kit::ByteReader reader(bytes);
    const int version = reader.readShort();
    if (version < 1) return nullptr;
    if (reader.readInt() != id) return nullptr;
    auto resume = std::make_shared<ResumeData>();
    resume->puzzle = reader.readUTF();
    resume->turns = reader.readInt();
    for (auto& colour : resume->grid) colour = reader.readInt();
    if (version >= 2 && reader.readInt() != RESUME_END_MARKER) return nullptr;
    return resume;
}

}  // namespace pelk
