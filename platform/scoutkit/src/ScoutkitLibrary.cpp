/*
 * Loads Scoutkit.dll from one folder, fills a table of function pointers by ordinal, and finds the
 * folder of a loaded module so that a caller can name the one it lives in.
 */
#include "ScoutkitLibrary.h"

namespace {

template <class Function>
bool Take(HMODULE library, int ordinal, Function* out) {
  *out = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal))));
  return *out != nullptr;
}

}  // namespace

bool ScoutkitLibrary::Load(const std::string& folder) {
  *this = ScoutkitLibrary();
  HMODULE library = LoadLibraryExA((folder + "Scoutkit.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) return false;
  // Pointers are gathered in a local table and copied over only when all six are there, so a
  // failed load leaves the object's pointers null from the reset above.
  ScoutkitLibrary taken;
  if (!Take(library, SCOUT_ORDINAL_OPEN, &taken.open) || !Take(library, SCOUT_ORDINAL_CLOSE, &taken.close) ||
      !Take(library, SCOUT_ORDINAL_LOCAL_ADDRESSES, &taken.setLocalAddresses) ||
      !Take(library, SCOUT_ORDINAL_SEARCH, &taken.search) ||
      !Take(library, SCOUT_ORDINAL_SET_NETWORK, &taken.setNetwork) ||
      !Take(library, SCOUT_ORDINAL_SET_CALLBACK, &taken.setCallback))
    return false;
  *this = taken;
  return true;
}

std::string ScoutkitLibrary::FolderOf(const void* addressInModule) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<const char*>(addressInModule), &module))
    return std::string();
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  // A result of MAX_PATH means the path was cut off; an empty folder is returned then rather than
  // a wrong one.
  if (length == 0 || length >= MAX_PATH) return std::string();
  std::string folder(path, length);
  const size_t slash = folder.find_last_of('\\');
  return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}
