// Scoutkit's functions, exported by ordinal only (Scoutkit.def).
#include "IdTable.h"
#include "SearchContext.h"
#include "WinsockSession.h"

namespace {

wv::IdTable<scoutkit::SearchContext>& Contexts() {
  // Never destroyed: a receive thread may still run while the process ends.
  static auto* contexts = new wv::IdTable<scoutkit::SearchContext>;
  return *contexts;
}

// Contexts need Winsock whoever loaded the library.
wv::WinsockSession& Winsock() {
  static auto* session = new wv::WinsockSession;
  return *session;
}

}  // namespace

// *handle is zeroed before anything else can fail and gets the ID only once the receive thread
// runs, so a failed open leaves the caller with 0.
extern "C" int __stdcall ScoutOpen(const char* group, unsigned port, int value, uint32_t* handle) {
  if (!handle) return -1;
  *handle = 0;
  // This comes before Open, which creates a socket and so needs Winsock started.
  Winsock();
  std::shared_ptr<scoutkit::SearchContext> context = scoutkit::SearchContext::Open(group, port, value);
  if (!context) return -1;
  const uint32_t id = Contexts().Add([&context](uint32_t) { return context; });
  // A context whose thread did not start is taken out of the table again; letting go of the local
  // reference then destroys it, and its destructor closes the socket.
  if (id == 0 || !context->Start()) {
    Contexts().Remove(id);
    return -1;
  }
  *handle = id;
  return 0;
}

extern "C" int __stdcall ScoutClose(uint32_t handle) {
  // Removed first, so a second close of the same handle finds nothing and returns -1; the wait for
  // the receive thread comes after, in Close.
  std::shared_ptr<scoutkit::SearchContext> context = Contexts().Remove(handle);
  if (!context) return -1;
  context->Close();
  return 0;
}

extern "C" int __stdcall ScoutSetLocalAddresses(const char (*addresses)[16], int count) {
  if (!addresses || count < 0) return -1;
  scoutkit::SetLocalAddresses(addresses, count);
  return 0;
}

extern "C" int __stdcall ScoutSearch(uint32_t handle) {
  // The shared pointer keeps the context alive through the call even if another thread closes the
  // handle meanwhile.
  std::shared_ptr<scoutkit::SearchContext> context = Contexts().Find(handle);
  return context ? context->Search() : -1;
}

extern "C" int __stdcall ScoutSetNetwork(uint32_t handle, const void* target, int mode, const void* data) {
  std::shared_ptr<scoutkit::SearchContext> context = Contexts().Find(handle);
  return context ? context->SetNetwork(target, mode, data) : -1;
}

extern "C" int __stdcall ScoutSetCallback(uint32_t handle, ScoutResultCallBack callback, void* user) {
  std::shared_ptr<scoutkit::SearchContext> context = Contexts().Find(handle);
  if (!context) return -1;
  context->SetCallback(callback, user);
  return 0;
}
