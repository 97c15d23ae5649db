#pragma once
#include <winsock2.h>

#include <cstddef>
#include <cstdint>

// Small socket steps every camera connection is made of: the address, a receive buffer of the
// size the devices expect, a connect that waits a bounded time, and an abortive close.
namespace wvnet {

// Receive buffer every camera connection asks for.
constexpr int kReceiveBufferBytes = 8192;

// A dotted IPv4 address and a port; false for anything else (no name lookup is done).
bool ToSocketAddress(const char* address, unsigned short port, sockaddr_in* out);

bool SetBlocking(SOCKET socket, bool blocking);

// Connects without blocking for more than milliseconds; the socket is left blocking.
bool ConnectWithin(SOCKET socket, const sockaddr_in& peer, long milliseconds);

// Sends every byte (blocking socket): true when all went out, false also when a send waited
// longer than the socket allows.
bool SendAll(SOCKET socket, const void* data, size_t length);

// Closes with lingering on and a linger time of 0, so the peer sees a reset at once.
void CloseAbortive(SOCKET socket);

// A send to a camera waits at most this long: one that does not read (broken, or hostile)
// fails the send instead of holding its sender, and whatever waits for that sender, for ever.
// Everything the modules send is small, so a healthy camera never makes a send wait this long.
constexpr DWORD kSendWaitMs = 2000;

// Makes a TCP socket whose receive buffer is set to 8,192 bytes and reads back as such, and
// whose sends wait at most kSendWaitMs. result: 1 made; -1 no socket; -2 the size could not be
// read; -3 not set; -4 reads back different. The socket is INVALID_SOCKET unless the result is 1.
SOCKET MakeReceiveSocket(int* result);

// MakeReceiveSocket with retries 500 ms apart. The budget (first..last) is the camera protocols'
// retry range; the attempts it allows are capped at kMaxSocketAttempts, so a caller's thread is
// never held for long. -4 ends the attempts at once.
constexpr int kMaxSocketAttempts = 3;
SOCKET MakeReceiveSocketWithin(uint16_t first, uint16_t last);

// Every camera connection starts with this test: a TCP connect to the address and port that is
// reset at once (no data is sent). 1 reachable within 2 seconds, 0 not, -1 empty host text or
// port 0.
int IsHostReachable(const char* host, unsigned short port);

}  // namespace wvnet
