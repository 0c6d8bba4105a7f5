#pragma once
// #include "ads/Banner.h"
