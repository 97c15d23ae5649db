#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Scoutkit.h"
#include "b_camera/SearchResponder.h"

namespace fakes {

// The devices' side of Scoutkit's search, on the B fake's responder: every search is answered
// with the records given, one datagram each; network settings are checked against the device
// account's keyed digest and kept. An H-series device and an NVR answer alike.
class ScoutResponder {
 public:
  struct NetworkRequest {
    std::string deviceId;
    std::string user;
    int mode;
    ScoutNetConfig config;
    std::string port;
    bool authentic;  // the digest matched the account's password, and the request is new
  };

  // bindAddress "127.0.0.1" with port 0 for the seam; "0.0.0.0" and the group's port for real
  // multicast (then JoinGroup).
  ScoutResponder(const char* bindAddress, unsigned short port);

  bool Ok() const { return responder_.Ok(); }
  std::string Destination() const { return responder_.Destination(); }
  bool JoinGroup(const char* group) { return responder_.JoinGroup(group, "127.0.0.1"); }

  void AddDevice(const ScoutDeviceRecord& record);
  // Raw answer bytes (a record's datagram, or anything else), sent as they are.
  void AddAnswerBytes(std::vector<uint8_t> datagram) { responder_.AddAnswer(std::move(datagram)); }
  void SetAccount(const std::string& user, const std::string& password);

  size_t Searches() const;
  std::vector<NetworkRequest> NetworkRequests() const;
  std::vector<SearchResponder::Datagram> Received() const { return responder_.Received(); }

  static ScoutDeviceRecord MakeRecord(const std::string& deviceId, const std::string& address,
                                      const std::string& port, bool dhcp);
  static std::vector<uint8_t> AnswerDatagram(const ScoutDeviceRecord& record);

 private:
  void TakeNetworkRequest(const std::vector<uint8_t>& datagram);

  mutable std::mutex mutex_;
  std::string user_ = "admin";
  std::string password_ = "secret";
  size_t searches_ = 0;
  std::vector<NetworkRequest> requests_;
  std::vector<std::string> nonces_;
  SearchResponder responder_;
};

}  // namespace fakes
