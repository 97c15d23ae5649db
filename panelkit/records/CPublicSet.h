#pragma once
// The support library's front end for the main client: static database methods (each one read,
// change and write of one record file, under that file's lock throughout), text helpers for the
// "name=value," and time texts the client stores, the schedule tables, the video settings moves,
// and the static members through which the client hands over its shared objects.
//
// Results: 1 success, 0 failure. A database method whose read changed nothing does not
// rewrite the file; one whose write fails returns 0 and leaves the old file.
#include "DeviceCallbackBlocks.h"
#include "mfc/core/CMapStringToOb.h"
#include "mfc/core/CString.h"
#include "mfc/core/CStringArray.h"
#include "mfc/core/CTime.h"
#include "panelkit/PanelkitApi.h"
#include "panelkit/records/StDevInfo.h"
#include "panelkit/records/VideoConfigRecords.h"

class CPlayStateSet;
class DB_HMUTEX;

class PANELKIT_API CPublicSet {
 public:
  CPublicSet() = default;
  virtual ~CPublicSet();

  // --- Set by the client -----------------------------------------------------------------
  static DB_HMUTEX* m_pdbMutex;           // the record-file locks; every database method needs it
  static CPlayStateSet* m_pChnM;          // channel numbers of the live windows
  static void* g_pSchSet;                 // 100 CSch_dataSet: 0-49 alarm, 50-99 record schedules
  static DeviceCallBack m_EventCallBack;  // the video wall's device event callback
  static DeviceCallBack m_MsgAlarmCallBack;  // the video wall's alarm callback
  // Declared for the client's use; nothing in the system sets or reads them.
  static DeviceCallBack m_RealCallBack;
  static DeviceCallBack m_DecCallBack;
  static DeviceCallBack m_DrawCallBack;
  static DeviceCallBack m_VoiceCallBack;

  // Records the program's folder (its executable's path up to the last backslash) as the data
  // folder that the record-file locks compare paths with. The client calls it once at start-up.
  static void Init();
  // The same with a given folder (no trailing backslash), for tools and tests.
  static void Init(const char* dataFolder);
  static CString GetDataFolder();

  // --- Database methods (path: full path of a record file) ---------------------------------
  // Adds value under "key;n", n one more than the key's highest number. key must be field text.
  static int InsertDb(const char* key, const char* value, const char* path);
  // Adds each text, last to first, under its "dev_alias" name and the next number. 0 when a
  // text has no usable name or does not fit (the others are still added).
  static int InsertDbMap(CStringArray* values, const char* path);
  // The highest number n of the records "name;n" (null name: the number of records).
  static int GetDbCount(const char* name, const char* path);
  // The value of "name;n", or null. The text stays valid until this thread's next call.
  static char* GetValueIndex(const char* name, int n, const char* path);
  // Copies the value of key into out (512 bytes); 0, out untouched, when there is none.
  static int GetDataFromKey(const char* key, char* out, const char* path);
  // Stores value under key (replacing). 0 when key is not field text, key or value is too
  // long, or the record would be left out of the file.
  static int SaveToDb(const char* key, const char* value, const char* path);
  // 1 when some value holds "=" text ",".
  static int CheckHostAddr(const char* text, const char* path);
  // Every value text (of the filter's records for the alarm log), inserted at the front of out.
  static int GetAllValue(CStringArray* out, const char* path, const char* filter);
  // Copies of the records into out (which owns them). With remove, the records leave the file.
  static int GetAllValue(CMapStringToOb* out, const char* path, const char* filter, int remove);
  static int DelValueIndex(const char* key, const char* path, int n);
  // Sets field of the record "key;n" (n > 0) or key; dev_alias also re-keys it. 0 when the
  // record is missing, newValue is not field text, the new key exists, or it does not fit.
  static int UpdateSetValue(const char* key, const char* field, const char* newValue,
                            const char* path, int n);
  // Writes an empty store: an ordinary file becomes empty; the alarm log stays as it is. 0 for
  // a file the store cannot read whole (CMyAdoFile::CheckFile), which stays as it is.
  static int DeleteAllData(const char* path);

  // --- Text helpers -------------------------------------------------------------------------
  // True when text can stand as one field value or record name: no ',', '=', ';' and no
  // control character. The catalogue checks names, accounts, groups and paths with it.
  static bool IsFieldText(const char* text);
  // The text between "field=" and the next ','; the field must stand as a field of its own
  // (at the start or after ',' and blanks). Empty when either is missing.
  static CString GetFieldValue(CString field, CString text);
  // "year-month-day hour:minute:second" (blanks between) to local time; 1 on success. Out of
  // range fields (month 1-12, day 1-31, hour 0-23, minute and second 0-59) give 0.
  static int StrToTime(CString text, CTime& out);
  // Orders the texts by "dev_alias", descending, comparing bytes as signed 8-bit numbers.
  static void UpdateOrder(CStringArray& values);
  // 1 during the last two seconds of 23:58 and of 23:59.
  static int IsDelPanTm();
  // Resolves domain through CQivDomainToIP into out (48 bytes). 1 when out then holds an
  // address: the redirect host, the dotted input, or the looked-up address.
  static int TrandomainToIp(const char* domain, char* out);

  // --- Schedule tables (kind 0: record schedules; any other: alarm schedules) ---------------
  static int InsertSchData(CString name, double period, int kind);
  static int GetSchData(CString name, int index, double& out, int kind);
  static int SchReset(int kind, CString name);
  static int GetSchName(CString& out, int index, int kind);

  // --- Video settings of a logged-in device --------------------------------------------------
  static int GetVideoInfo(tagCFG_VIDEO_ATTR_S* rec, _stDEVINFO* device);
  static int SetVideoInfo(tagCFG_VIDEO_ATTR_S* rec, _stDEVINFO* device, int colour, int image);
  static int GetVideoEncInfo(tagCFG_ENC_ATTR_S* rec, _stDEVINFO* device);
  static int SetVideoEncInfo(tagCFG_ENC_ATTR_S* rec, _stDEVINFO* device);
};
