/*
 * Turns a general datagram responder into a searchable device. The rule installed by the
 * constructor sees a datagram together with the stored answers: a search is counted and gets them
 * back, a network request is checked and recorded without a reply, and anything else gets nothing.
 * AddDevice feeds the responder ready-made datagrams, while the account, the counter and the
 * recorded requests are guarded by mutex_.
 */
#include "scout_responder/ScoutResponder.h"

#include <cstring>

#include "ScoutWire.h"
#include "crypto/HmacSha256.h"

namespace fakes {

namespace {

// Cuts text that is too long so that a terminator remains: in a 16-byte field, 20 characters
// become the first 15. The zero fill also leaves no stray bytes behind shorter text.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), text.size() < N ? text.size() : N - 1);
}

template <size_t N>
std::string Text(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

// The size must match exactly, and is tested first so that copying the header stays within the
// datagram.
bool Is(const std::vector<uint8_t>& datagram, scoutwire::Kind kind, size_t payload) {
  scoutwire::Header header;
  if (datagram.size() != sizeof header + payload) return false;
  std::memcpy(&header, datagram.data(), sizeof header);
  return std::memcmp(header.magic, scoutwire::kMagic, 4) == 0 && header.kind == kind && header.length == payload;
}

}  // namespace

// The rule captures this and uses the other members; responder_ is declared last, so they are
// constructed before it and destroyed after it.
ScoutResponder::ScoutResponder(const char* bindAddress, unsigned short port) : responder_(bindAddress, port) {
  responder_.SetAnswerRule([this](const std::vector<uint8_t>& datagram,
                                  const std::vector<std::vector<uint8_t>>& answers) {
    if (Is(datagram, scoutwire::kSearch, 0)) {
      std::lock_guard<std::mutex> hold(mutex_);
      ++searches_;
      return answers;
    }
    // Is has checked the full size, which TakeNetworkRequest relies on when it copies the request
    // without a check of its own.
    if (Is(datagram, scoutwire::kNetwork, sizeof(scoutwire::NetworkRequest))) TakeNetworkRequest(datagram);
    return std::vector<std::vector<uint8_t>>();
  });
}

void ScoutResponder::AddDevice(const ScoutDeviceRecord& record) { responder_.AddAnswer(AnswerDatagram(record)); }

void ScoutResponder::SetAccount(const std::string& user, const std::string& password) {
  std::lock_guard<std::mutex> hold(mutex_);
  user_ = user;
  password_ = password;
}

size_t ScoutResponder::Searches() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return searches_;
}

std::vector<ScoutResponder::NetworkRequest> ScoutResponder::NetworkRequests() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return requests_;
}

void ScoutResponder::TakeNetworkRequest(const std::vector<uint8_t>& datagram) {
  scoutwire::NetworkRequest request;
  std::memcpy(&request, datagram.data() + sizeof(scoutwire::Header), sizeof request);
  std::lock_guard<std::mutex> hold(mutex_);
  uint8_t expected[32];
  // The digest covers the bytes in front of the proof as they arrived, so it must be computed
  // before terminators are written into the text fields below.
  wvcrypto::HmacSha256(password_.data(), password_.size(), &request, scoutwire::kProofOffset, expected);
  const std::string nonce(reinterpret_cast<const char*>(request.nonce), sizeof request.nonce);
  bool fresh = true;
  for (const std::string& seen : nonces_) fresh = fresh && seen != nonce;
  // The nonce is remembered even if the digest turns out wrong, so a repeated request is never
  // reported as authentic.
  nonces_.push_back(nonce);
  request.deviceId[sizeof request.deviceId - 1] = '\0';
  request.user[sizeof request.user - 1] = '\0';
  request.port[sizeof request.port - 1] = '\0';
  // Refused requests are recorded too, with authentic false, so a test can inspect them.
  requests_.push_back(NetworkRequest{Text(request.deviceId), Text(request.user), static_cast<int>(request.mode),
                                     request.config, Text(request.port),
                                     fresh && Text(request.user) == user_ &&
                                         wvcrypto::EqualInConstantTime(expected, request.proof, sizeof expected)});
}

ScoutDeviceRecord ScoutResponder::MakeRecord(const std::string& deviceId, const std::string& address,
                                             const std::string& port, bool dhcp) {
  ScoutDeviceRecord record{};
  Put(record.deviceId, deviceId);
  Put(record.name, "device " + deviceId);
  Put(record.port, port);
  Put(record.net.address, address);
  Put(record.net.mask, "255.255.255.0");
  Put(record.net.gateway, "192.168.1.1");
  Put(record.net.dns, "192.168.1.2");
  Put(record.net.dns2, "192.168.1.2");
  record.net.dhcp = record.net.dhcp2 = dhcp ? 1 : 0;
  return record;
}

std::vector<uint8_t> ScoutResponder::AnswerDatagram(const ScoutDeviceRecord& record) {
  scoutwire::Header header{};
  std::memcpy(header.magic, scoutwire::kMagic, 4);
  header.kind = scoutwire::kAnswer;
  // Counts the record without the header, as Is expects of a payload length.
  header.length = sizeof record;
  std::vector<uint8_t> datagram(sizeof header + sizeof record);
  std::memcpy(datagram.data(), &header, sizeof header);
  std::memcpy(datagram.data() + sizeof header, &record, sizeof record);
  return datagram;
}

}  // namespace fakes
