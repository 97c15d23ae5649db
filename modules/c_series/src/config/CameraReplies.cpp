/*
 * Turns the text of the camera's web replies into strings, numbers and fixed-size records; it does
 * no network work itself. Each parser looks for text markers, cuts out what lies between them and
 * stores it through CopyField or DecimalOrZero. Failure shows in the return value: an empty
 * string, a count of entries or a status code.
 */
#include "CameraReplies.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CgiText.h"

namespace cseries {
namespace {

// Zeroing the whole field first leaves no remains of an older value and supplies the terminator: a
// 30-byte field takes at most 29 characters. The size must be at least 1, since size - 1 would
// wrap at 0.
void CopyField(char* field, size_t size, const std::string& value) {
  std::memset(field, 0, size);
  std::memcpy(field, value.data(), std::min(value.size(), size - 1));
}

int DecimalOrZero(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

}  // namespace

std::string IdentityValue(const std::string& reply) {
  static const std::string kKey = "var mid=";
  const size_t at = reply.find(kKey);
  if (at == std::string::npos) return std::string();
  const size_t begin = at + kKey.size();
  const size_t end = reply.find(';', begin);
  return reply.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

size_t ParseRouterList(const std::string& reply, WifiScanEntry* entries, size_t maxEntries) {
  size_t routers = 0;
  for (size_t at = reply.find("<Router>"); at != std::string::npos; at = reply.find("<Router>", at + 1)) ++routers;
  std::string rest = reply;
  size_t written = 0;
  while (written < routers && written < maxEntries) {
    const size_t close = rest.find("</Router>");
    // A reply cut off inside an element ends the loop: two opening tags with one closing tag give
    // one entry.
    if (close == std::string::npos || close < 1) break;
    const std::string router = camshared::ExtractBetween(rest, "<Router>", "</Router>");
    WifiScanEntry& entry = entries[written];
    // The entry's two text fields both carry the network's name.
    const std::string ssid = camshared::ExtractBetween(router, "<Ssid>", "</Ssid>");
    CopyField(entry.bssid, sizeof entry.bssid, ssid);
    CopyField(entry.ssid, sizeof entry.ssid, ssid);
    entry.mode = DecimalOrZero(camshared::ExtractBetween(router, "<SupportWPS>", "</SupportWPS>"));
    entry.accessPointCount = DecimalOrZero(camshared::ExtractBetween(router, "<Channel>", "</Channel>"));
    ++written;
    // Dropping the text through this closing tag makes the next router the first match; otherwise
    // each pass would read the same one again.
    rest.erase(0, close + std::strlen("</Router>"));
  }
  return written;
}

int ParseFactoryReply(const std::string& reply, FactoryRecord* record) {
  if (reply.empty() || camshared::UpperCase(reply).find("401 UNAUTHORIZED") != std::string::npos) return 0;
  const size_t blank = reply.find("\r\n\r\n");
  if (blank == std::string::npos) return -3;
  const std::string body = reply.substr(blank + 4);
  auto value = [&](const char* key) { return camshared::ExtractCgiValue(body, key); };
  CopyField(record->mac, sizeof record->mac, value("mac"));
  CopyField(record->mac2, sizeof record->mac2, value("mac2"));
  CopyField(record->sn, sizeof record->sn, value("sn"));
  CopyField(record->pid, sizeof record->pid, value("pid"));
  CopyField(record->mid, sizeof record->mid, value("mid"));
  CopyField(record->ddnsServer, sizeof record->ddnsServer, value("zk_ddns_svr"));
  record->ddnsPort = DecimalOrZero(value("zk_ddns_port"));
  const std::string interval = value("zk_ddns_interval");
  char* end = nullptr;
  const long parsed = std::strtol(interval.c_str(), &end, 10);
  // When strtol finds no digits it leaves end at the start, so "" and "abc" give -1 (unknown)
  // while "0" stays 0.
  record->ddnsInterval = interval.empty() || end == interval.c_str() ? -1 : static_cast<int32_t>(parsed);
  CopyField(record->ddnsName, sizeof record->ddnsName, value("zk_ddns_name"));
  CopyField(record->ddnsUser, sizeof record->ddnsUser, value("zk_ddns_user"));
  CopyField(record->ddnsPassword, sizeof record->ddnsPassword, value("zk_ddns_pwd"));
  return 1;
}

}  // namespace cseries
