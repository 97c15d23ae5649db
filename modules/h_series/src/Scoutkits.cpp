#include "Scoutkits.h"

#include <mutex>

#include "ScoutkitLibrary.h"

namespace hseries {

const ScoutkitLibrary* SharedScoutkit() {
  static std::mutex mutex;
  static ScoutkitLibrary* loaded = nullptr;
  std::lock_guard<std::mutex> hold(mutex);
  if (!loaded) {
    auto* library = new ScoutkitLibrary;
    if (library->Load(ScoutkitLibrary::FolderOf(reinterpret_cast<const void*>(&SharedScoutkit))))
      loaded = library;  // kept for the life of the process, as the library itself is
    else
      delete library;
  }
  return loaded;
}

}  // namespace hseries
