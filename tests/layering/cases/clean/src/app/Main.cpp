#include <SDL.h>
#include "level/Play.h"
#include "platform/render/Window.h"
