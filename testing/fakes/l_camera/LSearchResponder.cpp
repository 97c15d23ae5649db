/*
 * Answers LAN search datagrams by fixed length and leading bytes: a probe gets the answer list the
 * responder passes in, and a settings packet gets the separate list kept here under a mutex. The
 * two static builders lay out matching answers at fixed byte offsets.
 */
#include "l_camera/LSearchResponder.h"

#include <cstring>

namespace fakes {

namespace {

// The size test comes first, so the four indexed reads stay in range for short datagrams.
bool Starts(const std::vector<uint8_t>& datagram, uint8_t third) {
  return datagram.size() >= 4 && datagram[0] == 0x44 && datagram[1] == 0x48 && datagram[2] == third &&
         datagram[3] == 0x01;
}

// Text longer than width is cut and gets no terminator; shorter text ends in the zeros the area
// already holds.
void PutText(std::vector<uint8_t>& area, size_t at, size_t width, const std::string& text) {
  std::memcpy(&area[at], text.data(), text.size() < width ? text.size() : width);
}

}  // namespace

LSearchResponder::LSearchResponder(const char* bindAddress, unsigned short port) : responder_(bindAddress, port) {
  // The rule uses mutex_ and settingsAnswers_, which are declared before responder_ and so are
  // destroyed after it.
  responder_.SetAnswerRule([this](const std::vector<uint8_t>& datagram, const std::vector<std::vector<uint8_t>>& answers) {
    if (datagram.size() == 4 && Starts(datagram, 0x01)) return answers;
    if (datagram.size() == 324 && Starts(datagram, 0x02)) {
      std::lock_guard<std::mutex> hold(mutex_);
      return settingsAnswers_;
    }
    return std::vector<std::vector<uint8_t>>();
  });
}

void LSearchResponder::SetSettingsAnswers(std::vector<std::vector<uint8_t>> answers) {
  std::lock_guard<std::mutex> hold(mutex_);
  settingsAnswers_ = std::move(answers);
}

std::vector<uint8_t> LSearchResponder::MakeAnswer(const Answer& answer) {
  std::vector<uint8_t> area(516, 0);
  area[0] = 0x44;
  area[1] = 0x48;
  area[2] = 0x01;
  area[3] = 0x02;
  PutText(area, 4, 16, answer.address);
  PutText(area, 20, 16, answer.mask);
  PutText(area, 36, 16, answer.gateway);
  PutText(area, 68, 16, answer.dns);
  std::memcpy(&area[84], answer.mac, 6);
  // The port goes low byte first: 81 becomes 0x51, 0x00.
  area[90] = static_cast<uint8_t>(answer.port & 0xFF);
  area[91] = static_cast<uint8_t>(answer.port >> 8);
  PutText(area, 124, 80, answer.name);
  PutText(area, 204, 16, answer.raw204);
  PutText(area, 220, 81, answer.raw220);
  area[301] = answer.flag;
  return area;
}

std::vector<uint8_t> LSearchResponder::SettingsAnswer(uint32_t result, size_t size) {
  std::vector<uint8_t> answer(size, 0);
  answer[0] = 0x44;
  answer[1] = 0x48;
  answer[2] = 0x02;
  answer[3] = 0x02;
  // Low byte first, cut at size: with size 326 just the two low bytes are written. The header
  // above needs a size of at least 4.
  for (int i = 0; i < 4 && 324 + i < static_cast<int>(size); ++i) answer[324 + i] = static_cast<uint8_t>(result >> (8 * i));
  return answer;
}

}  // namespace fakes
