#pragma once
// Ferrylink: reaches a device through a relay server by way of a local TCP port on 127.0.0.1.
//
//   void* client = CreateTranslateClient(device, user, password, devicePort, relayIp, relayPort);
//   int port = GetListenPort(client);   // then speak the device's protocol to 127.0.0.1:port
//
// A client handle is an opaque ID (never an address); null means failure.

#ifdef __cplusplus
extern "C" {
#endif

// Registers one device with the relay server. Null when the relay server cannot be reached in
// 2 seconds or an argument is unusable (a text missing or longer than 30 bytes, an address that
// is not dotted IPv4, a port outside 1..65535). The local port opens once the relay answers.
void* __cdecl CreateTranslateClient(const char* deviceAddress, const char* user,
                                    const char* password, int devicePort,
                                    const char* serverAddress, int serverPort);

// The client's local tunnel port; waits up to 2.5 seconds for it. -1 for an unknown handle or
// when the relay server has not set the tunnel up.
int __cdecl GetListenPort(void* client);

// Frees a client with its local port and connections. 1 on success and for a null handle,
// 0 for a handle that names no live client.
int __cdecl FreeClientHandle(void* client);

#ifdef __cplusplus
}
#endif
