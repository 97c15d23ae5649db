#include "settings/IniSettings.h"

#include <cstdio>
#include <cstring>

#include "settings/CIniFile.h"

bool g_enableAuthen;
bool g_startAuthen;
int g_lockMinutes;
CString g_legacyWord;
bool g_canTranslate;
CString g_serverIp;
int g_serverPort;
bool g_autoCruise;
int g_cruiseSpan;
bool g_mjpegRecord;
bool g_setFps;
int g_fpsVga;
int g_fpsQvga;
int g_fpsQqvga;
int g_recordPeriod;

namespace {

constexpr int kMaxServerIp = 30;
const char kDefaultLegacyWord[] = "quorbelliant";

struct DefaultsAtStart {
  DefaultsAtStart() { ResetIniSettings(); }
} g_defaultsAtStart;

CString TrimmedValue(const CIniFile& ini, const char* section, const char* key, bool* found) {
  CString value;
  *found = ini.GetValue(section, key, value);
  value.TrimLeft();
  value.TrimRight();
  return value;
}

bool Flag(const CIniFile& ini, const char* section, const char* key) {
  bool found = false;
  const CString value = TrimmedValue(ini, section, key, &found);
  return value == "1" || value == "Y" || value == "y";
}

// The number the text starts with; -1 when the key is absent, empty or not a number.
int Number(const CIniFile& ini, const char* section, const char* key) {
  bool found = false;
  const CString value = TrimmedValue(ini, section, key, &found);
  int number = -1;
  if (!found || std::sscanf(value, "%d", &number) != 1) return -1;
  return number;
}

}  // namespace

void ResetIniSettings() {
  g_enableAuthen = g_startAuthen = false;
  g_lockMinutes = 30;
  g_legacyWord = kDefaultLegacyWord;
  g_canTranslate = false;
  g_serverIp.Empty();
  g_serverPort = 0;
  g_autoCruise = false;
  g_cruiseSpan = 5;
  g_mjpegRecord = g_setFps = false;
  g_fpsVga = 2;
  g_fpsQvga = 4;
  g_fpsQqvga = 6;
  g_recordPeriod = 60;
}

void LoadIniSettings(const char* path) {
  CIniFile ini(true);
  ini.Open(path);

  g_enableAuthen = Flag(ini, "AutoAuthen", "EnableAuthen");
  g_startAuthen = Flag(ini, "AutoAuthen", "StartAuthen");
  g_lockMinutes = Number(ini, "AutoAuthen", "LockTime");
  if (g_lockMinutes < 1) g_lockMinutes = 1;
  bool found = false;
  // Records written by older builds were digested with this word; changing it only matters
  // for such a record, which the next login rewrites in the salted form.
  g_legacyWord = TrimmedValue(ini, "AutoAuthen", "LegacyWord", &found);
  if (!found || g_legacyWord.IsEmpty()) g_legacyWord = kDefaultLegacyWord;

  g_canTranslate = Flag(ini, "SERVER", "CanTranslate");
  g_serverIp = TrimmedValue(ini, "SERVER", "serverip", &found);
  if (g_serverIp.GetLength() > kMaxServerIp) g_serverIp.Empty();
  g_serverPort = Number(ini, "SERVER", "serverport");
  if (g_serverPort < 1) g_serverPort = 0;

  g_autoCruise = Flag(ini, "CruiseControl", "AutoCruise");
  g_cruiseSpan = Number(ini, "CruiseControl", "PrePointCruiseTimeSpan");
  if (g_cruiseSpan < 2) g_cruiseSpan = 2;

  g_mjpegRecord = Flag(ini, "MjpegOptions", "MjpegRecord");
  g_setFps = Flag(ini, "MjpegOptions", "SetFps");
  // An absent rate reads -1 and gets the default; "0" stays 0. A negative rate would reach
  // the device module as a rate above 200 and counts as absent too.
  const auto rate = [&](const char* key, int absent) {
    const int value = Number(ini, "MjpegOptions", key);
    return value < 0 ? absent : (value > 20 ? 20 : value);
  };
  g_fpsVga = rate("VGA", 2);
  g_fpsQvga = rate("QVGA", 4);
  g_fpsQqvga = rate("QQVGA", 6);

  g_recordPeriod = Number(ini, "Misc", "RecordPeriod");
  if (g_recordPeriod == -1) g_recordPeriod = 60;
  if (g_recordPeriod < 30) g_recordPeriod = 30;
  if (g_recordPeriod > 720) g_recordPeriod = 720;
}

void MjpegOptionBytes(unsigned char (&bytes)[4]) {
  bytes[0] = static_cast<unsigned char>(g_fpsVga);
  bytes[1] = static_cast<unsigned char>(g_fpsQvga);
  bytes[2] = static_cast<unsigned char>(g_fpsQqvga);
  bytes[3] = g_setFps ? 1 : 0;
}
