/*
 * Runs a UDP responder on its own thread. The constructor binds the socket and starts Run, which
 * records each datagram, picks the answers by the rule or the built-in probe test, and sends them
 * to the sender. Answers, rule and record share one mutex, so tests may change or read them while
 * the thread runs.
 */
#include "b_camera/SearchResponder.h"

#include <ws2tcpip.h>

#include <cstring>

namespace fakes {

SearchResponder::SearchResponder(const char* bindAddress, unsigned short port) {
  socket_ = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = inet_addr(bindAddress);
  local.sin_port = htons(port);
  BOOL on = TRUE;
  setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
  // A failed bind leaves no socket and no thread; callers see it through Ok.
  if (bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
    closesocket(socket_);
    socket_ = INVALID_SOCKET;
    return;
  }
  int length = sizeof local;
  // With port 0 the system picks the port, so the real one is read back.
  getsockname(socket_, reinterpret_cast<sockaddr*>(&local), &length);
  port_ = ntohs(local.sin_port);
  thread_ = std::thread([this] { Run(); });
}

SearchResponder::~SearchResponder() {
  // Run sees the flag after at most one 20 ms wait, and the socket is closed only once the thread
  // has ended.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
}

bool SearchResponder::JoinGroup(const char* group, const char* interfaceAddress) {
  ip_mreq membership{};
  membership.imr_multiaddr.s_addr = inet_addr(group);
  membership.imr_interface.s_addr = inet_addr(interfaceAddress);
  return setsockopt(socket_, IPPROTO_IP, IP_ADD_MEMBERSHIP, reinterpret_cast<const char*>(&membership),
                    sizeof membership) == 0;
}

std::string SearchResponder::Destination() const { return "127.0.0.1:" + std::to_string(port_); }

void SearchResponder::AddAnswer(std::vector<uint8_t> datagram) {
  std::lock_guard<std::mutex> hold(mutex_);
  answers_.push_back(std::move(datagram));
}

void SearchResponder::SetAnswerRule(AnswerRule rule) {
  std::lock_guard<std::mutex> hold(mutex_);
  rule_ = std::move(rule);
}

std::vector<SearchResponder::Datagram> SearchResponder::Received() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return received_;
}

void SearchResponder::SendTo(const std::vector<uint8_t>& datagram, const sockaddr_in& to) {
  sendto(socket_, reinterpret_cast<const char*>(datagram.data()), static_cast<int>(datagram.size()), 0,
         reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// Texts longer than their field are cut (id 13 bytes, name 21) and shorter ones stay zero-padded.
// The port goes high byte first: 10000 is 0x2710, stored as 0x27, 0x10.
std::vector<uint8_t> SearchResponder::MakeAnswer(const std::string& deviceId, const std::string& name,
                                                     const uint8_t address[4], uint16_t port, uint8_t flag) {
  std::vector<uint8_t> answer(88, 0);
  std::memcpy(answer.data(), "MO_I", 4);
  answer[4] = 1;
  std::memcpy(&answer[23], deviceId.data(), deviceId.size() < 13 ? deviceId.size() : 13);
  std::memcpy(&answer[36], name.data(), name.size() < 21 ? name.size() : 21);
  std::memcpy(&answer[57], address, 4);
  const uint8_t mask[4] = {255, 255, 255, 0}, gateway[4] = {192, 168, 1, 1}, dns[4] = {8, 8, 4, 4};
  std::memcpy(&answer[61], mask, 4);
  std::memcpy(&answer[65], gateway, 4);
  std::memcpy(&answer[69], dns, 4);
  answer[85] = static_cast<uint8_t>(port >> 8);
  answer[86] = static_cast<uint8_t>(port & 0xFF);
  answer[87] = flag;
  return answer;
}

void SearchResponder::Run() {
  uint8_t buffer[2048];
  while (!stop_) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_, &readable);
    timeval wait = {0, 20000};
    if (select(0, &readable, nullptr, nullptr, &wait) != 1) continue;
    sockaddr_in from{};
    int fromLength = sizeof from;
    const int got = recvfrom(socket_, reinterpret_cast<char*>(buffer), sizeof buffer, 0,
                             reinterpret_cast<sockaddr*>(&from), &fromLength);
    if (got <= 0) continue;
    std::vector<std::vector<uint8_t>> answers;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      // Recorded before answering, so a test that has seen the answer finds the datagram in
      // Received.
      received_.push_back({std::vector<uint8_t>(buffer, buffer + got), from});
      // The rule runs with the mutex held and must not call AddAnswer, SetAnswerRule or Received,
      // which would lock it again.
      if (rule_) {
        answers = rule_(received_.back().bytes, answers_);
      } else {
        const bool probe = got == 27 && std::memcmp(buffer, "MO_I", 4) == 0 && buffer[4] == 0 && buffer[5] == 0;
        if (probe) answers = answers_;
      }
    }
    // Sent from a copy, after the lock is released.
    for (const auto& answer : answers) SendTo(answer, from);
  }
}

}  // namespace fakes
