#include "WifiScanReply.h"

#include <cstdio>
#include <cstdlib>

#include "CgiText.h"
#include "DeviceInfo.h"
#include "SeriesTraits.h"

namespace bseries {

namespace {

constexpr int kMaxAccessPoints = 50;

std::string Indexed(const char* format, int index) {
  char key[32];
  std::snprintf(key, sizeof key, format, index);
  return key;
}

// The value of an entry's key; empty when it is missing or its ';' was cut off with the reply.
std::string EntryValue(const std::string& reply, const std::string& key) {
  const size_t at = reply.find(key);
  if (at == std::string::npos || reply.find(';', at + key.size()) == std::string::npos) return std::string();
  return ExtractBetween(reply, key, ";");
}

// The text between key and the next "\";"; empty when either is missing.
std::string QuotedEntryValue(const std::string& reply, const std::string& key) {
  const size_t at = reply.find(key);
  if (at == std::string::npos || reply.find("\";", at + key.size()) == std::string::npos) return std::string();
  return ExtractBetween(reply, key, "\";");
}

}  // namespace

bool ParseWifiScan(const std::string& reply, WifiScanResult* record) {
  const std::string announced = ExtractBetween(reply, "ap_number=", ";");
  if (announced.empty()) return false;
  long count = std::strtol(announced.c_str(), nullptr, 10);
  if (count < 0) count = 0;
  if (count > kMaxAccessPoints) count = kMaxAccessPoints;
  record->entries[0].accessPointCount = static_cast<int32_t>(count);
  for (int i = 0; i < count; ++i) {
    // The L cameras name no BSSID: the SSID (in double quotes) stands in both fields.
    const std::string bssid = kLSeries ? QuotedEntryValue(reply, Indexed("ap_ssid[%i] =\"", i))
                                       : EntryValue(reply, Indexed("ap_bssid[%i]=", i));
    if (bssid.empty()) continue;
    WifiScanEntry& entry = record->entries[i];
    CopyField(entry.bssid, bssid.c_str());
    CopyField(entry.ssid, kLSeries ? bssid.c_str() : EntryValue(reply, Indexed("ap_ssid[%i]=", i)).c_str());
    entry.mode = static_cast<int32_t>(std::strtol(EntryValue(reply, Indexed("ap_mode[%i]=", i)).c_str(), nullptr, 10));
    entry.accessPointCount = static_cast<int32_t>(count);
  }
  return true;
}

}  // namespace bseries
