#pragma once
#include <cstdint>
#include <string>

#include "CameraLogin.h"
#include "FactoryRecord.h"

// The camera's web requests, byte for byte as the cameras take them. Query values (account,
// password, factory fields) are percent-encoded; everything else goes out as it stands.
namespace cseries {

std::string ParameterQueryRequest(const CameraLogin& login);
// The identity page; the factory read asks for the same page.
std::string IdentityRequest(const CameraLogin& login);
std::string FactoryWriteRequest(const CameraLogin& login, const FactoryRecord& record);
std::string WifiListRequest(const CameraLogin& login);
std::string WifiSearchRequest(const CameraLogin& login);
std::string WifiScanRequest(const CameraLogin& login);
std::string AlarmSwitchRequest(const CameraLogin& login, const uint8_t switches[4]);
std::string ResetRequest(const CameraLogin& login);
std::string PtzMoveRequest(const CameraLogin& login, const char* direction);

// The factory write's query: "mac=...&mac2=...&...&zk_ddns_pwd=..." (an unknown, negative
// interval goes out as 360).
std::string FactoryQuery(const FactoryRecord& record);

// How hard one request tries: the open's retry budget, send attempts and 100 ms receive polls.
struct RequestBudget {
  uint16_t first;
  uint16_t last;
  int sendAttempts;
  int receivePolls;
};

constexpr RequestBudget kPlainBudget{37020, 37200, 20, 20};
constexpr RequestBudget kIdentityBudget{37020, 37200, 40, 20};
constexpr RequestBudget kFactoryReadBudget{37000, 37200, 20, 20};
constexpr RequestBudget kFactoryWriteBudget{37000, 37200, 20, 60};
constexpr RequestBudget kResetBudget{37000, 37200, 20, 20};
constexpr RequestBudget kPtzBudget{37021, 37200, 1, 20};

// Sends one request on a connection of its own and takes the first block of the reply. False
// when the camera could not be reached, the request not sent or nothing came back; reply may be
// null when it is not read.
bool SendCameraRequest(const CameraLogin& login, const std::string& request, const RequestBudget& budget,
                       std::string* reply);

}  // namespace cseries
