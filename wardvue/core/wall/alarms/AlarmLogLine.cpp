/*
 * Formats one alarm as a single line of comma-separated key=value fields, with the quotes in the
 * document texts doubled.
 */
#include "wall/alarms/AlarmLogLine.h"

namespace {
// Null gives an empty text, and "it's" becomes "it''s".
CString DoubledQuotes(const char* text) {
  CString result(text ? text : "");
  result.Replace("'", "''");
  return result;
}
}  // namespace

CString BuildAlarmLogLine(const char* alias, const SYSTEMTIME& alarmTime, int alarmType,
                          int processing, const char* logDoc, const char* capDoc,
                          const char* recDoc) {
  CString time;
  time.Format("%04u-%02u-%02u %02u:%02u:%02u", alarmTime.wYear, alarmTime.wMonth, alarmTime.wDay,
              alarmTime.wHour, alarmTime.wMinute, alarmTime.wSecond);
  CString line;
  // The tabs before proce_type are part of the text, and a null alias leaves its field empty.
  line.Format("dev_alias=%s,date_time=%s,alarm_type=%d,\t\t\t\t\tproce_type=%d,logDoc=%s,capDoc=%s,recDoc=%s,",
              alias ? alias : "", static_cast<const char*>(time), alarmType, processing,
              static_cast<const char*>(DoubledQuotes(logDoc)), static_cast<const char*>(DoubledQuotes(capDoc)),
              static_cast<const char*>(DoubledQuotes(recDoc)));
  return line;
}
