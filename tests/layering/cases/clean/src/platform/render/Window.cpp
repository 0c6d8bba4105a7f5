#include <GL/gl.h>
#include <SDL.h>
#include "platform/engine/Clock.h"
#include "platform/render/Window.h"
