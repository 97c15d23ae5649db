/*
 * Turns a message code into its name by using it as the index into a fixed table, so the order of
 * the entries is the mapping: 4 gives "eWndMsg_Connected", while -1 and 22 give "unknown msg".
 */
#include "WndMsgNames.h"

namespace tolvakit {

const char* WndMsgName(int code) {
  static const char* const kNames[] = {
      "eWndMsg_FocusChange",       "eWndMsg_StatusChange",      "eWndMsg_AlarmEvent",
      "eWndMsg_VideoEffectChange", "eWndMsg_Connected",         "eWndMsg_StartWorking",
      "eWndMsg_DisConnected",      "eWndMsg_ExitFullScreen",    "eWndMsg_LightModeChange",
      "eWndMsg_WindowModeChange",  "eWndMsg_VideoMirrorChange", "eWndMsg_VideoSizeChange",
      "eWndMsg_MotionDetect",      "eWndMsg_SpeakStatusChange", "eWndMsg_RecordStatusChange",
      "eWndMsg_VideoColorChange",  "eWndMsg_FpsChange",         "eWndMsg_PtzChange",
      "eWndMsg_VideoMaskChange",   "eWndMsg_IRLedChange",       "eWndMsg_PtzStatusChange",
      "eWndMsg_PtzPresetCfgChange"};
  // The bound comes from the table itself, so it follows when names are added.
  return code >= 0 && code < static_cast<int>(sizeof kNames / sizeof kNames[0]) ? kNames[code] : "unknown msg";
}

}  // namespace tolvakit
