#include "core/Shell.h"
#include "ads/Banner.h"
#include "platform/engine/Log.h"
// #include "level/Play.h"
