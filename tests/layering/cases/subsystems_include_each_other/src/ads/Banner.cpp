#include "ads/Banner.h"
#include "ui_effects/Glow.h"
#include "ui_effects/SafeArea.h"
