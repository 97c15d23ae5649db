#pragma once
#include <string>

namespace hseries {

// The device's I/O attribute query, as its web interface asks it: the request text with Basic
// authorization (the device's own protocol) for the account.
std::string DiagnosticRequest(const char* address, const char* account, const char* password);

// Sends the query to the device's web port and shows its answer (empty when none came) in a
// message box; nothing is shown when the request could not be sent. The request, which carries
// the account, is wiped once sent and never logged.
void RunDiagnosticQuery(const char* address, unsigned short port, const char* account, const char* password);

}  // namespace hseries
