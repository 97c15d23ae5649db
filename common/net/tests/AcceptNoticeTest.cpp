// A listener woken by its accept notice, against clients that connect one after another from
// several threads: every connection is accepted, also the last one after the others have gone.
#include "net/AcceptNotice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "WinsockSession.h"
#include "net/SocketSteps.h"
#include "support/LoopbackListener.h"

namespace {

using Clock = std::chrono::steady_clock;

// Accepts every connection its notice announces; a thread of its own answers each one's byte.
class EchoListener {
 public:
  EchoListener() : stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    listening_ = testing_support::ListenOnLoopback(&port_);
    thread_ = std::thread([this] { Run(); });
  }
  ~EchoListener() {
    SetEvent(stop_);
    thread_.join();
    for (std::thread& answerer : answerers_) answerer.join();
    closesocket(listening_);
    CloseHandle(stop_);
  }
  unsigned short Port() const { return port_; }

 private:
  void Run() {
    wvnet::AcceptNotice notice(listening_);
    if (!notice.Armed()) return;
    const HANDLE waits[] = {stop_, notice.Event()};
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
      notice.TakeNotice();
      for (SOCKET client; (client = accept(listening_, nullptr, nullptr)) != INVALID_SOCKET;) {
        WSAEventSelect(client, nullptr, 0);  // it inherits the listener's selection
        answerers_.emplace_back([client] { Answer(client); });
      }
      if (!notice.AskAgain()) return;
    }
  }
  static void Answer(SOCKET client) {
    u_long blocking = 0;
    ioctlsocket(client, FIONBIO, &blocking);
    const DWORD waitMs = 3000;
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&waitMs), sizeof(waitMs));
    char byte = 0;
    if (recv(client, &byte, 1, 0) == 1) send(client, &byte, 1, 0);
    closesocket(client);
  }

  HANDLE stop_;
  SOCKET listening_ = INVALID_SOCKET;
  unsigned short port_ = 0;
  std::thread thread_;
  std::vector<std::thread> answerers_;
};

// Connects, sends a byte and waits for it to come back, each step bounded.
bool Answered(unsigned short port) {
  SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in listener{};
  wvnet::ToSocketAddress("127.0.0.1", port, &listener);
  bool answered = false;
  if (wvnet::ConnectWithin(socket, listener, 3000)) {
    const DWORD waitMs = 3000;
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&waitMs), sizeof(waitMs));
    char byte = 'x';
    answered = send(socket, &byte, 1, 0) == 1 && recv(socket, &byte, 1, 0) == 1;
  }
  closesocket(socket);
  return answered;
}

}  // namespace

TEST(AcceptNotice, EveryConnectionOfAQuickSuccessionIsAccepted) {
  wv::WinsockSession winsock;
  EchoListener listener;
  std::atomic<int> answered{0}, unanswered{0};
  const auto end = Clock::now() + std::chrono::seconds(5);
  std::vector<std::thread> clients;
  for (int i = 0; i < 6; ++i) {
    clients.emplace_back([&] {
      while (Clock::now() < end && unanswered == 0) (Answered(listener.Port()) ? answered : unanswered)++;
    });
  }
  for (std::thread& client : clients) client.join();
  EXPECT_EQ(unanswered.load(), 0) << "after " << answered << " answered connections";
  EXPECT_GT(answered.load(), 0);
  EXPECT_TRUE(Answered(listener.Port())) << "the last connection, after the others";
}
