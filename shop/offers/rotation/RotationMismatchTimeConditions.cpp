/*
 * Answers, for each of the two rotations, whether its handler reports the time as moved backward,
 * passing the handler's result on unchanged.
 */
#include "shop/offers/rotation/IsHighValueRotationMismatchTime.h"
#include "shop/offers/rotation/IsLowValueRotationMismatchTime.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"

bool IsHighValueRotationMismatchTime::Check() {
    return RotationRandomBoostPackService::HighValueRotationHandler().IsCheatingTimeBackward();
}

bool IsLowValueRotationMismatchTime::Check() {
    return RotationRandomBoostPackService::LowValueRotationHandler().IsCheatingTimeBackward();
}
