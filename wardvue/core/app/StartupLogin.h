#pragma once
#include <windows.h>

// The login that start-up asks for when [AutoAuthen] switches it on: TRUE once the operator has
// logged in; FALSE ends the start-up without a message, as a cancelled login does. Without an
// account the operator sets one first; cancelling that ends the start-up too.
BOOL RunStartupLogin();
