#include "ui_effects/SafeArea.h"
#include <vector>
#include "ads/Banner.h"
