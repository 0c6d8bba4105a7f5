#include "home/Menu.h"
#include "ads/Banner.h"
#include "core/Record.h"
