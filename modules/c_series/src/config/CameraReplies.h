#pragma once
#include <cstddef>
#include <string>

#include "DeviceConfig.h"
#include "FactoryRecord.h"

// What the module reads out of the camera's web replies.
namespace cseries {

// The value of "var mid=" up to the next ';' (quotes kept), empty when absent.
std::string IdentityValue(const std::string& reply);

// Fills entries (at most maxEntries) from the "<Router>" elements of the Wi-Fi list; returns the
// number written.
size_t ParseRouterList(const std::string& reply, WifiScanEntry* entries, size_t maxEntries);

// The factory read: 1 filled; 0 no reply or refused (401); -3 a reply without a body.
int ParseFactoryReply(const std::string& reply, FactoryRecord* record);

}  // namespace cseries
