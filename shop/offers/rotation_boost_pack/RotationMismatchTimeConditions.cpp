/*
 * Both conditions report a clock set back by asking their own rotation's handler, high-value or
 * low-value, so one rotation's reading does not stand for the other.
 */
#include "shop/offers/rotation_boost_pack/IsHighValueRotationMismatchTime.h"
#include "shop/offers/rotation_boost_pack/IsLowValueRotationMismatchTime.h"
#include "shop/offers/rotation_boost_pack/RotationRandomBoostPackService.h"

bool IsHighValueRotationMismatchTime::Check() {
    return RotationRandomBoostPackService::HighValueRotationHandler().IsCheatingTimeBackward();
}

bool IsLowValueRotationMismatchTime::Check() {
    return RotationRandomBoostPackService::LowValueRotationHandler().IsCheatingTimeBackward();
}
