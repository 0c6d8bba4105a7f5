#pragma once
#include <level/Scene.h>
