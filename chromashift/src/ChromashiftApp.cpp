// The library's application object: made when the DLL is loaded and gone when it is unloaded.
// It handles nothing and does no work; the conversions keep no state at all.
namespace {

class CChromashiftApp {
 public:
  CChromashiftApp() {}
  ~CChromashiftApp() {}
};

CChromashiftApp theApp;

}  // namespace
