#include "level/Car.h"
#include "../actors/Ride.h"
#include "core/Record.h"
