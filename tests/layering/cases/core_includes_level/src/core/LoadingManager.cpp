#include "core/LoadingManager.h"
#include "level/GameplaySceneManager.h"
