#include "level/Minimap.h"
#include "platform/render/GlRenderer.h"
