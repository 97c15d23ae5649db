#pragma once

namespace camshared {

// 1 when a DirectDraw 7 object can be made for the default display driver and the driver can
// blit FOURCC surfaces and stretch; else 0. The object is released again. The DirectDraw seam
// (Seams.h) can give the answer instead of the driver.
int HasDirectDrawBlit();

}  // namespace camshared

// The B-series module names the shared parts as its own.
namespace bseries {
using namespace camshared;
}  // namespace bseries
