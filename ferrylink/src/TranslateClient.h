#pragma once
#include <atomic>
#include <cstdint>

#include "MulticastReceiver.h"
#include "RelayConnection.h"
#include "RelayRecord.h"
#include "TunnelListener.h"
#include "WinsockSession.h"

namespace ferrylink {

// One device registered with a relay server: the relay link, the local tunnel listener that
// opens when the server's setup record arrives, and the live-stream receiver that forwards the
// server's multicast datagrams to the local connection that asked for the live stream.
class CTranslateClient {
 public:
  CTranslateClient();
  // Shuts down (see Shutdown) unless that was done.
  virtual ~CTranslateClient();
  CTranslateClient(const CTranslateClient&) = delete;
  CTranslateClient& operator=(const CTranslateClient&) = delete;

  // Connects the relay link (2 seconds at most) and sends the register record. False when an
  // argument is unusable or the link cannot be connected.
  bool Register(const char* deviceAddress, const char* user, const char* password, int devicePort,
                const char* serverAddress, int serverPort);

  // The one entry through which records move: kFromServer from the link, kFromLocal from the
  // listener. For a local record, 0 when the relay link could not take it.
  int Dispatch(const uint8_t* record, int length, int source);

  // Ends the link, the receiver and the listener, waiting for their threads within their
  // bounds; false when one still runs: the client must then be kept, it is still in use.
  bool Shutdown();

  // The local tunnel port, or -1 until a setup has succeeded.
  int LocalPort() const { return localPort_; }

 private:
  static int DispatchEntry(const uint8_t* record, int length, int source, void* self);
  static void LinkLost(void* self);
  void DispatchFromServer(const RelayRecord& record);
  int DispatchFromLocal(const RelayRecord& record);
  bool RunSetup(const RelayRecord& record);
  void ForwardDatagram(const uint8_t* bytes, size_t length);

  wv::WinsockSession winsock_;
  CTunnelListener listener_;
  CMulticastReceiver receiver_;
  CRelayConnection link_;
  std::atomic<bool> setupDone_{false};
  std::atomic<int> localPort_{-1};
  std::atomic<uint32_t> liveTag_{0};  // 0: no live connection yet
  std::atomic<bool> forwarding_{false};
  bool shutDown_ = false;
};

}  // namespace ferrylink
