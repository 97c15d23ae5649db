#pragma once
#include <winsock2.h>

#include <memory>
#include <string>

#include "PlaybackServer.h"
#include "StreamOpenRequest.h"

namespace replaydock {

// A new connection's thread: reads the first request and becomes the login's control session
// or the stream's sender. The listener has given it a place among the pending connections;
// the thread owns the socket and closes it when it leaves. A failed allocation anywhere on the
// way refuses this connection alone.
void ServeConnection(std::shared_ptr<PlaybackServer> server, SOCKET socket, uint32_t peer);

// The control session of a logged-in client in control slot `slot`, until it ends.
void RunControlSession(PlaybackServer& server, int slot, SOCKET socket, uint32_t peer,
                       std::string pending);

// The stream of stream slot `slot`, until it ends. `path` is the resolved file of a stream by
// name.
void RunStreamSender(PlaybackServer& server, int slot, SOCKET socket,
                     const StreamOpenRequest& request, const std::string& path);

}  // namespace replaydock
