#pragma once
// The model code a device reported at login (such as "C1F1S0Z0N1P0L0V0": the letters C, F, S,
// Z, N, P, L and V, each followed by one digit) and what the PTZ and video settings panes read
// from it: capabilities, whether presets and the home/stop buttons apply, the model variant,
// and the default colour rows and resolution lists of the settings pages. Every video window
// holds one; it is empty until a login fills it.
#include <string>

class CModelCode {
 public:
  // Default colour rows: brightness, saturation, contrast, hue.
  static constexpr int kColourRows = 3;
  static constexpr int kColourValues = 4;
  static constexpr int kResolutionLists = 3;

  CModelCode() = default;
  explicit CModelCode(const char* code) { SetCode(code); }

  void SetCode(const char* code) { code_ = code ? code : ""; }
  void Clear() { code_.clear(); }
  const std::string& GetCode() const { return code_; }
  bool IsEmpty() const { return code_.empty(); }
  // "QV880" and "C1F1S0Z0N1P0L0V0" in any case: a code that promises everything.
  bool IsGeneric() const;

  // The digit after letter index 0..7 of C F S Z N P L V: -1 for an empty code, a missing
  // letter, no digit after it or an index out of range; 9 for the generic codes.
  int GetCapability(int index) const;
  bool AllowsPresets() const;
  bool DisablesHomeStop() const;
  // 0 (none) for empty, generic or short codes; 11 when the 'C' digit is 5; else the 'S' digit
  // when it is 1, 2, 3, 7 or 8; else 0.
  int GetVariant() const;
  // The digit after 'F' (character 3); 1 when the code has at most 3 characters.
  int GetFDigit() const;

  // Row 0: 0, 94, 37, 255; row 1: 120, 150, 140, 255; row 2: 80, 50, 0, 255.
  static int DefaultColour(int row, int value);
  // List 0 "640X480\n320X240\n160X120", 1 "D1\nCIF\nQCIF", 2 "1280X720\n640X360\n320X180".
  static const char* ResolutionList(int list);

 private:
  std::string Upper() const;

  std::string code_;
};

// What a model variant means on the settings pages.
inline bool IsHighDefinitionVariant(int variant) {
  return variant == 3 || variant == 7 || variant == 8 || variant == 11;
}
