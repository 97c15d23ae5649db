#pragma once
// The window layer is one shared library (WvMfc.dll) so that the map from window handles to
// objects, the application object, each thread's current message and the resource chain exist
// once per process, whichever module (program, Panelkit.dll, tolvakit.dll) made a window.
#ifdef WVMFC_BUILD
#define WVMFC_API __declspec(dllexport)
#else
#define WVMFC_API __declspec(dllimport)
#endif
