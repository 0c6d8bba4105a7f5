#include "ads/Banner.h"
#include <GLES3/gl3.h>
