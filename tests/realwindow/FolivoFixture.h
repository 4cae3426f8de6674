#pragma once

// The fixture of the cases that drive Folivo alone.

#include "FolivoDriver.h"
#include "RealWindowTest.h"

namespace realwindow {

class FolivoTest : public RealWindowTest, protected FolivoDriver {
protected:
    FolivoTest() : FolivoDriver(Desk()) {}
};

}  // namespace realwindow
