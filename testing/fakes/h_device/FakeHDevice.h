#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VxDeviceWire.h"
#include "WinsockSession.h"
#include "b_camera/FramePainter.h"

namespace fakes {

// An H-series device on 127.0.0.1: one TCP port that tells its two protocols apart by the first
// bytes, as the device does: VXSDK's device protocol ("VXD1") and HTTP ("GET "). It checks the
// account by challenge and response, streams JPEG pictures after a live start, keeps settings
// records by identifier, logs every request, sends alarms, and on request drops its
// connections, refuses new ones or stops answering.
class FakeHDevice {
 public:
  // A request of the device protocol as it arrived.
  struct Command {
    int connection;
    uint16_t type;
    std::string payload;
    uint32_t U32(size_t index) const { return vxwire::ReadU32(payload, index * 4); }
  };

  FakeHDevice();
  ~FakeHDevice();
  FakeHDevice(const FakeHDevice&) = delete;
  FakeHDevice& operator=(const FakeHDevice&) = delete;

  bool Listening() const { return listener_ != INVALID_SOCKET; }
  unsigned short Port() const { return port_; }

  void SetAccount(const std::string& user, const std::string& password);
  void SetFrameRate(int framesPerSecond);
  void SetFrameStyle(const FrameStyle& style);
  // The answer body of the diagnostic CGI query (Basic authorization with the account).
  void SetCgiAnswer(const std::string& body);
  // The model code of the identity record (identifier 0x1000); its brand is the brand word.
  void SetModel(const std::string& model);

  // Sends an alarm (type and motion-area records) on every logged-in connection.
  void SendAlarm(uint32_t type, const std::string& areas = std::string());
  // Closes every connection from the device's side.
  void DropConnections();
  // While refusing, new connections are closed at once.
  void SetRefusing(bool refusing);
  // While silent, the device reads everything and answers nothing, and sends no pictures.
  void SetSilent(bool silent);
  // While breaking, the device takes a good login, answers it and closes that connection.
  void SetBreakingAfterLogin(bool breaking);

  std::vector<Command> Commands() const;
  std::vector<Command> Commands(uint16_t type) const;
  // HTTP requests, byte for byte up to their empty line.
  std::vector<std::string> HttpRequests() const;
  int Logins() const { return logins_; }
  int RefusedLogins() const { return refusedLogins_; }
  int LiveConnections() const;
  uint64_t FramesSent() const { return framesSent_; }
  // The settings record kept under an identifier (empty when none).
  std::string Record(uint32_t identifier) const;

 private:
  struct Connection {
    SOCKET socket = INVALID_SOCKET;
    std::mutex sendMutex;
    std::atomic<bool> live{false};
    std::atomic<bool> loggedIn{false};
    std::atomic<bool> closing{false};
  };
  using ConnectionPtr = std::shared_ptr<Connection>;

  void AcceptLoop();
  void Serve(const ConnectionPtr& connection, int id);
  void ServeDevice(const ConnectionPtr& connection, int id, std::string buffer);
  void ServeHttp(const ConnectionPtr& connection, std::string buffer);
  // The reply to one request (empty: none).
  std::string Answer(const ConnectionPtr& connection, int id, const vxwire::MessageHeader& header,
                     const std::string& payload, const uint8_t challenge[16]);
  bool Send(const ConnectionPtr& connection, const std::string& bytes);
  // Appends what arrives within waitMs; false when the peer closed or on failure.
  bool ReadSome(const ConnectionPtr& connection, std::string& buffer, DWORD waitMs);
  std::string NextFrame(uint32_t* number);

  wv::WinsockSession winsock_;
  SOCKET listener_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> refusing_{false};
  std::atomic<bool> silent_{false};
  std::atomic<bool> breakingAfterLogin_{false};
  std::atomic<int> logins_{0};
  std::atomic<int> refusedLogins_{0};
  std::atomic<uint64_t> framesSent_{0};
  std::thread acceptThread_;

  mutable std::mutex mutex_;
  std::string user_ = "admin";
  std::string password_ = "secret";
  std::string cgiAnswer_ = "var ioattr=\"in:0,out:0\";";
  std::string model_ = "H1F1S0Z1N1P0";
  int framesPerSecond_ = 25;
  std::shared_ptr<const std::vector<std::string>> frames_;
  uint32_t frameCounter_ = 0;
  std::map<uint32_t, std::string> records_;
  std::vector<Command> commands_;
  std::vector<std::string> httpRequests_;
  std::map<int, ConnectionPtr> connections_;
  std::list<std::thread> workers_;
  int nextId_ = 1;
};

}  // namespace fakes
