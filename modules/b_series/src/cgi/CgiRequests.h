#pragma once
#include <cstdint>
#include <string>

// The camera's CGI requests: each one text on a fresh connection, answered by one reply that
// the camera ends by closing. Account and password go into queries percent-encoded.
namespace bseries {

// How long a request may take: the socket retry budget, send attempts and receive seconds.
struct RequestWindow {
  uint16_t first;
  uint16_t last;
  int sendAttempts;
  int receiveSeconds;
};

constexpr RequestWindow kLoginProbeWindow{37020, 37200, 40, 20};  // also the brand request
constexpr RequestWindow kParamsReadWindow{37020, 37200, 20, 20};
constexpr RequestWindow kControlWriteWindow{37020, 37200, 20, 20};  // camera_control, Wi-Fi scan start, alarm write
constexpr RequestWindow kWifiResultWindow{37020, 37200, 20, 60};
// The camera may hold an alarm read open without answering: the wait is capped at 20 s.
constexpr RequestWindow kAlarmReadWindow{37020, 37200, 20, 20};
constexpr RequestWindow kDecoderControlWindow{37021, 37200, 1, 20};
constexpr RequestWindow kFactoryReadWindow{37000, 37200, 20, 20};
constexpr RequestWindow kFactoryWriteWindow{37000, 37200, 20, 60};
constexpr RequestWindow kFactoryResetWindow{37000, 37200, 20, 20};

// The B cameras' login probe reads the camera parameters; the L cameras have a login request.
std::string CameraParamsRequest(const std::string& user, const std::string& password);
std::string LoginRequest(const std::string& user, const std::string& password);
// The L cameras' two streams.
std::string LiveStreamRequest(const std::string& user, const std::string& password);
std::string AudioStreamRequest(const std::string& user, const std::string& password);
std::string BrandRequest(const std::string& user, const std::string& password);
// query is the "param=..&value=.." part the settings code builds.
std::string CameraControlRequest(const std::string& query, const std::string& user, const std::string& password);
std::string WifiScanRequest(const std::string& user, const std::string& password);
std::string WifiScanResultRequest(const std::string& user, const std::string& password);
std::string ParamsRequest(const std::string& user, const std::string& password);
// The L cameras take no sound-detection switch.
std::string SetAlarmRequest(int motion, int input, int sound, int ioLinkage, const std::string& user,
                            const std::string& password);
// suffix is the one-step switch ("", "&onestep=0" or "&onestep=1").
std::string DecoderControlRequest(int command, const std::string& suffix, const std::string& user,
                                  const std::string& password);
// The B cameras take the account of the factory requests by HTTP Basic authorization, the L
// cameras in the query.
std::string FactoryParamsRequest(const std::string& user, const std::string& password);
std::string SetFactoryParamsRequest(const std::string& query, const std::string& user, const std::string& password);
std::string RestoreFactoryRequest(const std::string& user, const std::string& password);

// Sends one request to address:port within its window; the reply (at most 4,095 bytes) or an
// empty text when there was no connection, the send failed or nothing came back.
std::string ExchangeCgi(const char* address, unsigned short port, const std::string& request,
                        const RequestWindow& window);

}  // namespace bseries
