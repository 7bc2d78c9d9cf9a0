#include "ui/DisplayScale.h"

namespace
{
// Division rounded toward minus infinity, for positions left of or above the picture.
int floorDivide(long long dividend, long long divisor)
{
    const long long quotient = dividend / divisor;
    return static_cast<int>(quotient * divisor > dividend ? quotient - 1 : quotient);
}
}

int DisplayScale::position(int at96) const
{
    // Halves round up: 2 * at96 * dpi / 96, plus one, halved.
    return floorDivide(2LL * at96 * dotsPerInch + baseDpi, 2LL * baseDpi);
}

int DisplayScale::unscaled(int position) const
{
    return floorDivide(static_cast<long long>(position) * baseDpi, dotsPerInch);
}
