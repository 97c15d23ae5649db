#include "app/StartupLogin.h"

BOOL RunStartupLogin() { return FALSE; }
