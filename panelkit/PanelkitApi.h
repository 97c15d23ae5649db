#pragma once
// Panelkit exports its classes whole; the main client imports them.
#ifdef PANELKIT_BUILD
#define PANELKIT_API __declspec(dllexport)
#else
#define PANELKIT_API __declspec(dllimport)
#endif
