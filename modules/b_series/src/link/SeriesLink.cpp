// The live connection this build speaks.
#include "BinaryChannelLink.h"
#include "HttpStreamLink.h"
#include "SeriesTraits.h"

namespace bseries {

std::shared_ptr<CHttpCameraLink> MakeSeriesLink() {
  if constexpr (kHttpStreamTransport) return std::make_shared<CHttpStreamLink>();
  else return std::make_shared<CBinaryChannelLink>();
}

}  // namespace bseries
