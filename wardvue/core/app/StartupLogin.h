#pragma once
#include <windows.h>

// The login that start-up asks for when [AutoAuthen] switches it on: TRUE once the operator has
// logged in; FALSE ends the start-up without a message, as a cancelled login does.
// Until the login dialog exists, a station that asks for a login or the lock never starts
// unguarded: every call gives FALSE.
BOOL RunStartupLogin();
