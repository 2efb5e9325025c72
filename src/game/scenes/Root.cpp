#include "game/scenes/Root.h"
