// The firewall's interface identifiers are in no import library of the toolchain: this file
// defines them (and must stay the only one that does).
#include <initguid.h>

#include <netfw.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstring>
#include <string>

#include "helpers/ClientHelpers.h"
#include "mfc/core/TextEdge.h"

namespace {

// Takes null and leaves null, so the cleanup can follow a chain of calls that stopped at any step.
template <typename T>
void Release(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// A BSTR that frees itself.
class Bstr {
 public:
  // SysAllocString copies the text, so the temporary wide string may go at once.
  explicit Bstr(const char* utf8) : text_(SysAllocString(AfxWide(utf8).c_str())) {}
  ~Bstr() { SysFreeString(text_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR Get() const { return text_; }

 private:
  BSTR text_;
};

// Goes from manager to policy to current profile, each step only after the one before succeeded.
// Null on failure; otherwise the caller owns one reference. COM must be initialised on this
// thread.
INetFwProfile* GetFirewallProfile() {
  INetFwMgr* manager = nullptr;
  INetFwPolicy* policy = nullptr;
  INetFwProfile* profile = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_NetFwMgr, nullptr, CLSCTX_INPROC_SERVER, IID_INetFwMgr,
                                 reinterpret_cast<void**>(&manager))) &&
      SUCCEEDED(manager->get_LocalPolicy(&policy))) {
    if (FAILED(policy->get_CurrentProfile(&profile))) profile = nullptr;
  }
  Release(policy);
  Release(manager);
  return profile;
}

// Whether the firewall is on changes nothing: the exception is added either way, so it holds
// once an administrator switches the firewall on.
bool IsFirewallEnabled(INetFwProfile* profile) {
  VARIANT_BOOL enabled = VARIANT_FALSE;
  return SUCCEEDED(profile->get_FirewallEnabled(&enabled)) && enabled != VARIANT_FALSE;
}

// Item looks the program up by its path and fails when it is not listed, so an absent entry and a
// disabled one both give false.
bool IsAppAuthorized(INetFwProfile* profile, const char* path) {
  INetFwAuthorizedApplications* applications = nullptr;
  INetFwAuthorizedApplication* application = nullptr;
  VARIANT_BOOL enabled = VARIANT_FALSE;
  const Bstr image(path);
  bool authorized = false;
  if (SUCCEEDED(profile->get_AuthorizedApplications(&applications)) &&
      SUCCEEDED(applications->Item(image.Get(), &application)) &&
      SUCCEEDED(application->get_Enabled(&enabled))) {
    authorized = enabled != VARIANT_FALSE;
  }
  Release(application);
  Release(applications);
  return authorized;
}

// Builds a fresh entry and adds it to the profile's list; path and name must be set before Add. An
// empty name adds nothing.
void AuthorizeApp(INetFwProfile* profile, const char* path, const char* name) {
  if (!*name || IsAppAuthorized(profile, path)) return;
  INetFwAuthorizedApplications* applications = nullptr;
  INetFwAuthorizedApplication* application = nullptr;
  const Bstr image(path), title(name);
  if (SUCCEEDED(profile->get_AuthorizedApplications(&applications)) &&
      SUCCEEDED(CoCreateInstance(CLSID_NetFwAuthorizedApplication, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_INetFwAuthorizedApplication, reinterpret_cast<void**>(&application))) &&
      SUCCEEDED(application->put_ProcessImageFileName(image.Get())) &&
      SUCCEEDED(application->put_Name(title.Get()))) {
    // Add can be refused, for instance without administrator rights; the program then simply goes
    // on without the exception.
    applications->Add(application);
  }
  Release(application);
  Release(applications);
}

}  // namespace

int AddFirewallException(const char* programPath, const char* name) {
  if (!programPath || !*programPath) return 0;
  // A missing file or a folder ends it before COM is touched.
  const DWORD attributes = GetFileAttributesA(programPath);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
  std::string entryName = name ? name : "";
  if (entryName.empty()) {
    // C:\App\client.exe gives "client.exe"; a path without a backslash is the name as it stands.
    const char* slash = std::strrchr(programPath, '\\');
    entryName = slash ? slash + 1 : programPath;
  }

  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  // RPC_E_CHANGED_MODE means the thread already runs COM in the other apartment model: COM is
  // usable, but this call took no count on it.
  if (FAILED(com) && com != RPC_E_CHANGED_MODE) return 0;
  if (INetFwProfile* profile = GetFirewallProfile()) {
    IsFirewallEnabled(profile);
    if (!IsAppAuthorized(profile, programPath)) AuthorizeApp(profile, programPath, entryName.c_str());
    // The profile must be released before CoUninitialize, which may unload the code behind it.
    profile->Release();
  }
  // Balances a successful start only. S_FALSE (already initialised) is a success too and needs its
  // own CoUninitialize.
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}
