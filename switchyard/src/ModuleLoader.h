#pragma once
#include <windows.h>

#include <string>

#include "DeviceModule.h"

// Loads one module library from the program folder and makes one module object. The record
// never frees the library or the module: modules stay until the process ends.
class CModuleLoader {
 public:
  explicit CModuleLoader(std::string fileName) : m_FileName(std::move(fileName)) {}

  // The module, or null when the library cannot be loaded, lacks CreateModuleInstance,
  // yields no object or throws.
  CDeviceModule* Load();

 private:
  CDeviceModule* LoadFromProgramFolder();

  HMODULE m_Library = nullptr;
  CDeviceModule* m_Module = nullptr;
  std::string m_FileName;
};
