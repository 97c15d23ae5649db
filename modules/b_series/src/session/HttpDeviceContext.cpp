/*
 * Fills a session's device context from the recording rates, widening each byte and leaving slot 0
 * at 1.
 */
#include "HttpDeviceContext.h"

#include "DeviceBrand.h"

namespace bseries {

CHttpDeviceContext::CHttpDeviceContext(const RecordingRates& rates) : brandWord(kDeviceBrandWord) {
  frameRates[1] = rates.rate640;
  frameRates[2] = rates.rate320;
  frameRates[3] = rates.rate160;
  useFixedRates = rates.useFixedRates != 0;
}

}  // namespace bseries
