#pragma once
#include <vector>
#include "application/Config.h"
#include "platform/engine/Time.h"
