/*
 * Defines the shared static members, null until the client sets them, and passes the data folder
 * on to the panelkit functions that hold it.
 */
#include "panelkit/records/CPublicSet.h"

#include <windows.h>

#include "panelkit/records/DataFolder.h"

DB_HMUTEX* CPublicSet::m_pdbMutex = nullptr;
CPlayStateSet* CPublicSet::m_pChnM = nullptr;
void* CPublicSet::g_pSchSet = nullptr;
DeviceCallBack CPublicSet::m_EventCallBack = nullptr;
DeviceCallBack CPublicSet::m_MsgAlarmCallBack = nullptr;
DeviceCallBack CPublicSet::m_RealCallBack = nullptr;
DeviceCallBack CPublicSet::m_DecCallBack = nullptr;
DeviceCallBack CPublicSet::m_DrawCallBack = nullptr;
DeviceCallBack CPublicSet::m_VoiceCallBack = nullptr;

CPublicSet::~CPublicSet() = default;

void CPublicSet::Init() {
  char path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  // GetModuleFileNameA returns 0 on failure and the buffer size when the path was cut; both give
  // an empty folder.
  std::string folder(path, length < sizeof path ? length : 0);
  const size_t slash = folder.find_last_of('\\');
  // "C:\App\client.exe" becomes "C:\App"; a text without a backslash is erased whole.
  folder.erase(slash == std::string::npos ? 0 : slash);
  panelkit::SetDataFolder(folder);
}

void CPublicSet::Init(const char* dataFolder) { panelkit::SetDataFolder(dataFolder ? dataFolder : ""); }

CString CPublicSet::GetDataFolder() { return CString(panelkit::DataFolder()); }
