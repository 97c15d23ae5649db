#pragma once
// Opens a device's web page ("http://<address>:<port>") after checking the address; the
// device list's web page command and the video view's menu share it.
void OpenDeviceWebPage(const char* address, int port);
