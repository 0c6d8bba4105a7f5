#pragma once
#include "home/StatusBar.h"
