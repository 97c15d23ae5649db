/*
 * Builds the process-wide client table on the first call; later calls share it.
 */
#include "ClientRegistry.h"

namespace ferrylink {

wv::IdTable<CTranslateClient>& ClientRegistry() {
  static wv::IdTable<CTranslateClient>* registry = new wv::IdTable<CTranslateClient>();
  return *registry;
}

}  // namespace ferrylink
