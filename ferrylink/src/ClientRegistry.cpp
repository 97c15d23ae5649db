#include "ClientRegistry.h"

namespace ferrylink {

IdTable<CTranslateClient>& ClientRegistry() {
  static IdTable<CTranslateClient>* registry = new IdTable<CTranslateClient>();
  return *registry;
}

}  // namespace ferrylink
