#pragma once
// The wait after a failed password: the suite's one curve (1 s doubling, at most 30 s).
#include "auth/LoginBackoff.h"

using CLoginBackoff = wvauth::LoginBackoff;
