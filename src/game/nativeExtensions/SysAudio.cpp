#include "game/nativeExtensions/SysAudio.h"
