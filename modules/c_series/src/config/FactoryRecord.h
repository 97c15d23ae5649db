#pragma once
#include <cstdint>

namespace cseries {

#pragma pack(push, 1)
// The factory data record of this series: the shared record's fields plus a second MAC address.
struct FactoryRecord {
  char pid[30];
  char sn[30];
  char mid[30];
  char mac[30];
  char ddnsServer[32];
  int32_t ddnsPort;
  int32_t ddnsInterval;  // seconds; negative: unknown
  char ddnsName[30];
  char ddnsUser[30];
  char ddnsPassword[30];
  char mac2[30];
};
#pragma pack(pop)
static_assert(sizeof(FactoryRecord) == 280, "factory record layout");

}  // namespace cseries
