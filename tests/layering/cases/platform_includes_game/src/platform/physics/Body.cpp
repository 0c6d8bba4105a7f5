#include <ui_effects/TextEffect.h>
