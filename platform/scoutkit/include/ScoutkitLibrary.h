#pragma once
#include <windows.h>

#include <string>

#include "Scoutkit.h"

// Scoutkit loaded from a given folder (never from the search path, so no other DLL of that name
// is taken) with all of its ordinals. The library stays loaded for the life of the process.
struct ScoutkitLibrary {
  ScoutOpenFn open = nullptr;
  ScoutCloseFn close = nullptr;
  ScoutSetLocalAddressesFn setLocalAddresses = nullptr;
  ScoutSearchFn search = nullptr;
  ScoutSetNetworkFn setNetwork = nullptr;
  ScoutSetCallbackFn setCallback = nullptr;

  // folder ends with a backslash. False, with every function null, when the file or one of its
  // ordinals is missing.
  bool Load(const std::string& folder);
  // The folder of the module (DLL or program) that holds the given address, with its backslash.
  static std::string FolderOf(const void* addressInModule);
};
