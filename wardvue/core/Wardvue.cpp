// Wardvue.exe: the main client. Its start-up and shut-down live in CWardappApp.
#include "app/CWardappApp.h"

CWardappApp theApp;
