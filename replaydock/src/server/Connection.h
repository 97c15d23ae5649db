#pragma once
#include <winsock2.h>

#include <atomic>
#include <memory>
#include <string>

#include "PlaybackServer.h"
#include "StreamOpenRequest.h"

namespace replaydock {

// A new connection's thread: reads the first request and becomes the login's control session
// or the stream's sender. `pending` counts connections still waiting for their first request.
void ServeConnection(std::shared_ptr<PlaybackServer> server, SOCKET socket, uint32_t peer,
                     std::atomic<int>* pending);

// The control session of a logged-in client in control slot `slot`, until it ends.
void RunControlSession(PlaybackServer& server, int slot, SOCKET socket, uint32_t peer,
                       std::string pending);

// The stream of stream slot `slot`, until it ends. `path` is the resolved file of a stream by
// name.
void RunStreamSender(PlaybackServer& server, int slot, SOCKET socket,
                     const StreamOpenRequest& request, const std::string& path);

// Frees a slot and closes its socket: the slot is marked free under the lock first, so that a
// Stop never shuts a socket handle that has been closed and handed out again.
void ReleaseControlSlot(PlaybackServer& server, int slot, SOCKET socket);
void ReleaseStreamSlot(PlaybackServer& server, int slot, SOCKET socket);

}  // namespace replaydock
