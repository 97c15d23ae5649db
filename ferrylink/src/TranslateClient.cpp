#include "TranslateClient.h"

#include "ByteSearch.h"
#include "PortRotation.h"

namespace ferrylink {

CTranslateClient::CTranslateClient()
    : receiver_([this](const uint8_t* bytes, size_t length) { ForwardDatagram(bytes, length); }),
      link_(&CTranslateClient::DispatchEntry, &CTranslateClient::LinkLost, this) {
  listener_.SetCallBack(&CTranslateClient::DispatchEntry, this);
}

CTranslateClient::~CTranslateClient() { Shutdown(); }

bool CTranslateClient::Shutdown() {
  if (shutDown_) return true;
  shutDown_ = true;
  // The link first, so no setup or answer arrives while the rest goes down.
  const bool linkEnded = link_.Close();
  const bool receiverEnded = receiver_.Stop();
  const bool listenerEnded = listener_.Stop();
  return linkEnded && receiverEnded && listenerEnded;
}

bool CTranslateClient::Register(const char* deviceAddress, const char* user,
                                const char* password, int devicePort, const char* serverAddress,
                                int serverPort) {
  RelayRecord record;
  if (!BuildRegisterRecord(record, deviceAddress, user, password, devicePort)) return false;
  bool registered = link_.Connect(serverAddress, serverPort);
  if (registered) link_.Send(record);  // a failed send shows later as a missing setup
  SecureZeroMemory(record.bytes, sizeof record.bytes);  // it carries the password
  return registered;
}

int CTranslateClient::DispatchEntry(const uint8_t* record, int length, int source, void* self) {
  return static_cast<CTranslateClient*>(self)->Dispatch(record, length, source);
}

void CTranslateClient::LinkLost(void* self) {
  // Without the relay nothing on the local side can be answered any more.
  static_cast<CTranslateClient*>(self)->listener_.CloseAllConnections();
}

int CTranslateClient::Dispatch(const uint8_t* bytes, int length, int source) {
  if (!bytes || length != int(kRecordSize)) return 0;
  const RelayRecord& record = *reinterpret_cast<const RelayRecord*>(bytes);
  if (source == kFromLocal) return DispatchFromLocal(record);
  if (source == kFromServer) DispatchFromServer(record);
  return 1;
}

void CTranslateClient::DispatchFromServer(const RelayRecord& record) {
  const uint32_t length = PayloadLengthOf(record);
  if (!setupDone_ && length == kSetupLength) {
    RunSetup(record);  // a failed setup waits for the next setup record
    return;
  }
  if (length < 1 || length > kPayloadMax) return;
  const uint32_t tag = TagOf(record);
  if (!listener_.HasConnection(tag)) return;  // changes nothing, not even the forwarding
  // Switched on before the answer is queued, so a datagram that follows the answer is never
  // dropped for want of it.
  if (LiveFlagOf(record) != 0 && !forwarding_ &&
      ContainsText(PayloadOf(record), length, "octet-stream")) {
    forwarding_ = true;
  }
  listener_.PostSend(tag, PayloadOf(record), length);
}

int CTranslateClient::DispatchFromLocal(const RelayRecord& record) {
  if (LiveFlagOf(record) != 0) liveTag_ = TagOf(record);
  return link_.Send(record) ? 1 : 0;
}

bool CTranslateClient::RunSetup(const RelayRecord& record) {
  LiveStreamGroup group;
  if (!ParseSetupRecord(record, group) || !receiver_.Open(group)) return false;
  const int port =
      PortRotation::Process().OpenOnNextPort([this](int port) { return listener_.Start(port) == 1; });
  if (port < 0) return false;
  localPort_ = port;
  setupDone_ = true;
  return true;
}

void CTranslateClient::ForwardDatagram(const uint8_t* bytes, size_t length) {
  if (!forwarding_ && ContainsText(bytes, length, "octet-stream")) forwarding_ = true;
  if (!forwarding_) return;
  const uint32_t tag = liveTag_;
  if (tag != 0) listener_.PostSend(tag, bytes, length);
}

}  // namespace ferrylink
