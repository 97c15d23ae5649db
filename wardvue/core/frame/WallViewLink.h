#pragma once
// What the frame's bottom bar asks of the video view (the inner splitter's first pane). The
// video view implements it; until it lands, the frame's stand-in view records the calls.
class IWallViewLink {
 public:
  // The wall shows n windows (4, 6, 9, 16, 36 or 64).
  virtual void SetWindowCount(int n) = 0;
  // The settings' stretch switch applies to every window.
  virtual void ApplyStretchSetting() = 0;

 protected:
  ~IWallViewLink() = default;
};
