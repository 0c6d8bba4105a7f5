#include "level/Play.h"
#include "actors/Hero.h"
#include "core/Shell.h"
#include "platform/ui/Widget.h"
