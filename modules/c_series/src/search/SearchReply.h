#pragma once
#include <string>

#include "DeviceConfig.h"

// The texts of the LAN search: a camera's reply record and the network-setting request.
namespace cseries {

constexpr char kSearchRequest[] = "IPCamSearch\r\nVersion:1\r\nnSeq:1\r\n";
constexpr size_t kSearchRequestLength = sizeof kSearchRequest - 1;
static_assert(kSearchRequestLength == 32, "the cameras take a 32-byte probe");
constexpr size_t kLargestDatagram = 1023;

// One camera's reply, read as the client is shown it.
struct SearchReply {
  std::string name;
  std::string deviceId;
  std::string address;  // wired or Wi-Fi address, by what is connected; else the zero address
  std::string port;
  std::string appVersion;
  std::string webVersion;
  std::string mask;
  std::string gateway;
  std::string dns;
  bool addressByDhcp = false;  // the chosen port's address method is 0
};

SearchReply ParseSearchReply(const std::string& datagram);

// The network-setting request for a record, each field read within its width (a full field needs
// no terminating zero); false when a field holds a line break, the record is cut short or the
// request would outgrow a datagram.
bool BuildNetworkSetRequest(const NetworkConfig& record, size_t recordSize, std::string* request);

// The request as it may be shown: the password line's value left out.
std::string WithoutPassword(const std::string& request);

}  // namespace cseries
