#pragma once

namespace tolvakit {

// The eWndMsg name of a code 0 to 21 as text ("eWndMsg_Connected"), else "unknown msg".
const char* WndMsgName(int code);

}  // namespace tolvakit
