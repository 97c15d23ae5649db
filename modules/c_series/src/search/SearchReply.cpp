#include "SearchReply.h"

#include <windows.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace cseries {
namespace {

constexpr char kZeroAddress[] = "0.0.0.0";

// The value of "key:" up to the next CR LF; empty when the key is missing or the value has no
// line end behind it. key may start with the line break that makes it match a whole line.
std::string LineValue(const std::string& text, const std::string& key) {
  const size_t at = text.find(key + ":");
  if (at == std::string::npos) return std::string();
  const size_t begin = at + key.size() + 1;
  const size_t end = text.find("\r\n", begin);
  if (end == std::string::npos) return std::string();
  return text.substr(begin, end - begin);
}

bool Present(const std::string& text, const std::string& key) { return text.find(key + ":") != std::string::npos; }

int Decimal(const std::string& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }

// A text field of the record, read within its width: a value that fills the whole field has no
// room for its terminating zero and is still whole. It must stay on one line.
bool ReadField(const char* field, size_t width, std::string* out) {
  out->assign(field, strnlen(field, width));
  return out->find_first_of("\r\n") == std::string::npos;
}

}  // namespace

SearchReply ParseSearchReply(const std::string& datagram) {
  SearchReply reply;
  reply.address = kZeroAddress;
  reply.mask = kZeroAddress;
  reply.gateway = kZeroAddress;
  reply.dns = kZeroAddress;
  reply.port = "0";
  reply.name = LineValue(datagram, "DevName");
  reply.deviceId = LineValue(datagram, "DevId");
  reply.appVersion = LineValue(datagram, "AppVersion");
  reply.webVersion = LineValue(datagram, "WebVersion");
  if (Present(datagram, "Port")) reply.port = LineValue(datagram, "Port");
  if (Present(datagram, "NetMask")) reply.mask = LineValue(datagram, "NetMask");
  if (Present(datagram, "GateWay")) reply.gateway = LineValue(datagram, "GateWay");
  // A camera without a name server names none: no zero address for it.
  reply.dns = LineValue(datagram, "DNS0");
  if (Decimal(LineValue(datagram, "CableConnect")) != 0) {
    reply.address = LineValue(datagram, "\r\nIP");
    reply.addressByDhcp = Decimal(LineValue(datagram, "IPMethod")) == 0;
  } else if (Decimal(LineValue(datagram, "WifiConnect")) != 0) {
    reply.address = LineValue(datagram, "WiFiIP");
    reply.addressByDhcp = Decimal(LineValue(datagram, "WiFiIPMethod")) == 0;
  }
  return reply;
}

bool BuildNetworkSetRequest(const NetworkConfig& record, size_t recordSize, std::string* request) {
  if (recordSize < offsetof(NetworkConfig, password) + 1) return false;
  std::string address, mask, gateway, dns1, dns2, deviceId, account, password;
  if (!ReadField(record.address, sizeof record.address, &address) ||
      !ReadField(record.mask, sizeof record.mask, &mask) ||
      !ReadField(record.gateway, sizeof record.gateway, &gateway) ||
      !ReadField(record.dns1, sizeof record.dns1, &dns1) || !ReadField(record.dns2, sizeof record.dns2, &dns2) ||
      !ReadField(record.deviceId, sizeof record.deviceId, &deviceId) ||
      !ReadField(record.account, sizeof record.account, &account))
    return false;
  // The password is the record's last field: it runs to its end at most.
  const size_t passwordWidth = recordSize - offsetof(NetworkConfig, password);
  if (!ReadField(record.password, passwordWidth, &password)) return false;
  std::string text = "IPCamSetNetConfig\r\nVersion:1\r\nnSeq:1\r\nDevId:" + deviceId + "\r\nIPMethod:" +
                     std::to_string(record.addressMethod) + "\r\nIP:" + address + "\r\nPort:" +
                     std::to_string(record.httpPort) + "\r\nNetMask:" + mask + "\r\nGateWay:" + gateway +
                     "\r\nDNS0:" + dns1 + "\r\nDNS1:" + dns2 + "\r\nusr:" + account + "\r\npwd:" + password +
                     "\r\nSetWiFiIP:0\r\n\r\n";
  SecureZeroMemory(&password[0], password.size());
  if (text.size() > kLargestDatagram) {
    SecureZeroMemory(&text[0], text.size());
    return false;
  }
  request->swap(text);
  return true;
}

std::string WithoutPassword(const std::string& request) {
  const size_t at = request.find("\r\npwd:");
  if (at == std::string::npos) return request;
  const size_t begin = at + 6;
  const size_t end = request.find("\r\n", begin);
  return request.substr(0, begin) + (end == std::string::npos ? std::string() : request.substr(end));
}

}  // namespace cseries
