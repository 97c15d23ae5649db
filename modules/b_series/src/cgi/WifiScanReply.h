#pragma once
#include <string>

#include "DeviceConfig.h"

namespace bseries {

// Fills the Wi-Fi scan record from get_wifi_scan_result.cgi's reply: at most 50 access points,
// each text cut to its field. An entry without a BSSID is left as it was. False, with the
// record untouched, when the reply names no number of access points.
bool ParseWifiScan(const std::string& reply, WifiScanResult* record);

}  // namespace bseries
