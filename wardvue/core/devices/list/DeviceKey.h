#pragma once
// The key of a device's record in "Msg_db\device.db" and the owner part ("<key>;<n>") of its
// own periods in "Msg_db\sch_Record.db". Names are stored as typed, so the key is the name
// itself; every reader and writer of those records takes the key from here, so delete, "tel"
// and "video_para" always find the record the dialogs wrote.
#include "mfc/core/CString.h"

CString DeviceKey(const char* alias);
