#include "platform/engine/Scene.h"
#include "level/LevelCatalogue.h"
