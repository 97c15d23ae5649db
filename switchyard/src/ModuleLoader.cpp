#include "ModuleLoader.h"

namespace {

// The executable's folder with its trailing backslash.
std::string ProgramFolder() {
  char path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length < MAX_PATH ? length : 0);
  size_t slash = folder.find_last_of('\\');
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

}  // namespace

CDeviceModule* CModuleLoader::Load() {
  if (m_Library && m_Module) return m_Module;
  m_Library = nullptr;
  m_Module = nullptr;
  if (m_FileName.empty()) return nullptr;
  try {
    return LoadFromProgramFolder();
  } catch (...) {
    return nullptr;
  }
}

CDeviceModule* CModuleLoader::LoadFromProgramFolder() {
  std::string path = ProgramFolder() + m_FileName;
  m_Library = LoadLibraryA(path.c_str());
  if (!m_Library) return nullptr;
  auto create = reinterpret_cast<CreateModuleInstanceFn>(
      reinterpret_cast<void*>(GetProcAddress(m_Library, "CreateModuleInstance")));
  if (!create) {
    m_Library = nullptr;  // the library stays loaded; the record just forgets it
    return nullptr;
  }
  CDeviceModule* slot = nullptr;
  create(&slot);  // success is judged by the slot alone
  m_Module = slot;
  return slot;
}
