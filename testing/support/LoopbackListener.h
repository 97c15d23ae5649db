#pragma once
// The steps every fake server on 127.0.0.1 takes: listen on a free port, accept without
// blocking for long, send whole messages.
#include <winsock2.h>

#include <string>

namespace testing_support {

// A listening TCP socket on 127.0.0.1 at a free port (written to *port); INVALID_SOCKET when
// none could be had.
SOCKET ListenOnLoopback(unsigned short* port);
// The same at a given port (0: a free one), for fakes a program must find at a known address.
SOCKET ListenOnLoopbackAt(unsigned short wanted, unsigned short* port);

// The next connection, or INVALID_SOCKET when none came within milliseconds.
SOCKET AcceptWithin(SOCKET listener, long milliseconds);

// Sends every byte; false when the connection failed.
bool SendAllBytes(SOCKET socket, const std::string& bytes);

}  // namespace testing_support
