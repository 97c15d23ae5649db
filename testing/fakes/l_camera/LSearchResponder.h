#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "b_camera/SearchResponder.h"

namespace fakes {

// An L camera's side of the LAN search, on the B fake's responder: the 4-byte probe 44 48 01 01
// gets every answer given, and a network-settings packet (44 48 02 01, 324 bytes) gets the
// settings answers given for it, in order.
class LSearchResponder {
 public:
  struct Answer {
    std::string address = "192.168.1.50";
    std::string mask = "255.255.255.0";
    std::string gateway = "192.168.1.1";
    std::string dns = "192.168.1.1";
    uint8_t mac[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    uint16_t port = 81;
    std::string name = "porch";
    std::string raw204 = "sysver-1";
    std::string raw220 = "appver-2";
    uint8_t flag = 0;
  };

  LSearchResponder(const char* bindAddress, unsigned short port);

  bool Ok() const { return responder_.Ok(); }
  std::string Destination() const { return responder_.Destination(); }
  void AddAnswer(const Answer& answer) { responder_.AddAnswer(MakeAnswer(answer)); }
  void AddAnswerBytes(std::vector<uint8_t> bytes) { responder_.AddAnswer(std::move(bytes)); }
  void SetSettingsAnswers(std::vector<std::vector<uint8_t>> answers);
  std::vector<SearchResponder::Datagram> Received() const { return responder_.Received(); }

  // A 516-byte answer as an L camera sends it.
  static std::vector<uint8_t> MakeAnswer(const Answer& answer);
  // An answer to a network-settings packet: the result at 324, size bytes in all.
  static std::vector<uint8_t> SettingsAnswer(uint32_t result, size_t size = 328);

 private:
  mutable std::mutex mutex_;
  std::vector<std::vector<uint8_t>> settingsAnswers_;
  SearchResponder responder_;
};

}  // namespace fakes
