#pragma once
#include "platform/engine/Component.h"
