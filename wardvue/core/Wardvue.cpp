// Wardvue.exe: the main client. Its start-up and shut-down live in CWardappApp; the program
// adds the device catalogue's dialogs, which the client's windows open through their seams.
#include "CatalogueDialogs.h"
#include "app/CWardappApp.h"

class CWardvueApp : public CWardappApp {
 public:
  BOOL InitInstance() override {
    catalogue::RegisterCatalogueDialogs();
    return CWardappApp::InitInstance();
  }
};

CWardvueApp theApp;
