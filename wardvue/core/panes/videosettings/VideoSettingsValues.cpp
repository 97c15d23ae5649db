/*
 * Translates between stored device record fields and the item numbers the controls show, using
 * free functions that keep no state. Pages pass in their records: the encoder restore and the mode
 * choice write to them in place, while the other conversions only return values. Variant decides
 * most mappings, so both directions of a resolution conversion need the same variant.
 */
#include "panes/videosettings/VideoSettingsValues.h"

namespace video_settings {

// The reference points into the caller's record, so writing through it edits that record and it
// must not outlive it.
tagCFG_ENC_STREAM_S& SelectedStream(tagCFG_ENC_ATTR_S& record) {
  return record.stream ? record.otherStream : record.stream0;
}

int ResolutionListFor(int variant) {
  switch (variant) {
    case 0: return 0;
    case 2: return 1;
    case 3: case 7: case 11: return 2;
    default: return -1;  // 1, 8 and others offer none
  }
}

std::vector<int> BitRatesFor(int variant) {
  if (IsHighDefinitionVariant(variant)) return {512, 768, 1024, 2048, 3072, 4096};
  return {128, 256, 384, 512, 768, 1024, 1536, 2048};
}

int ResolutionItem(int variant, int index) {
  if (IsHighDefinitionVariant(variant)) {
    // High-definition indexes 6, 7 and 8 become items 0, 1 and 2; ResolutionIndex adds the 6 back.
    if (index > 5) return index - 6;
    return index == 0 ? 2 : index;
  }
  if (variant == 1 || variant == 2) return index - 3;
  return index;
}

int ResolutionIndex(int variant, int item, int loadedIndex) {
  if (item < 0) return loadedIndex;
  if (IsHighDefinitionVariant(variant)) return item <= 2 ? item + 6 : 0;
  if (variant == 1 || variant == 2) return item + 3;
  return item;
}

Colours DefaultColours(const CModelCode& code, char series) {
  const int variant = code.GetVariant();
  // This pair bypasses the model table and gets the midpoint for all four values.
  if (series == 'C' && variant == 0) return {{128, 128, 128, 128}};
  int row = 0;
  if (IsHighDefinitionVariant(variant)) {
    row = 2;
  } else if (variant == 1 || variant == 2) {
    row = 1;
  }
  Colours colours{};
  for (int i = 0; i < 4; ++i) colours.values[i] = CModelCode::DefaultColour(row, i);
  return colours;
}

bool RestoreEncoderDefaults(const CModelCode& code, tagCFG_VIDEO_ATTR_S* video,
                            tagCFG_ENC_ATTR_S* encoder) {
  const int variant = code.GetVariant();
  tagCFG_ENC_STREAM_S& stream = SelectedStream(*encoder);
  stream.encoderValue6 = 0;
  if (IsHighDefinitionVariant(variant)) {
    stream.encoderValue2 = 1024;
    stream.encoderValue3 = 5;
    stream.resolution = 6;
    // Leaves before video and powerFrequency are touched, so false tells the caller that only the
    // encoder record changed.
    return false;
  }
  stream.encoderValue2 = 512;
  stream.encoderValue3 = 20;
  stream.resolution = (variant == 1 || variant == 2) ? 4 : 0;
  video->nightVision = 2;
  video->mode = 1;
  encoder->powerFrequency = 50;
  const int c = code.GetCapability(0);
  if (code.GetFDigit() == 2 || c == 0) {
    stream.resolution = 0;
  } else {
    switch (code.GetCapability(2)) {
      case 0: stream.resolution = 2; break;
      // Keeps the resolution set above: 4 for variants 1 and 2, otherwise 0.
      case 1: break;
      case 2: stream.resolution = 5; break;
      case 3: stream.resolution = 1; break;
      default: stream.resolution = 0; break;
    }
  }
  return true;
}

int ModeItem(const tagCFG_VIDEO_ATTR_S& video, const tagCFG_ENC_ATTR_S& encoder) {
  // Mode is tested first, so 2 wins whatever the frequency says.
  if (video.mode == 2) return 2;
  switch (encoder.powerFrequency) {
    case 50: return 0;
    case 60: return 1;
    case 0: case 1: return encoder.powerFrequency;
    default: return -1;
  }
}

void ApplyModeItem(int item, tagCFG_VIDEO_ATTR_S* video, tagCFG_ENC_ATTR_S* encoder) {
  if (item == 2) {
    encoder->powerFrequency = 2;
    video->mode = 2;
    return;
  }
  // An item such as -1 still clears the mode but leaves the frequency unchanged.
  video->mode = 0;
  if (item == 0) encoder->powerFrequency = 50;
  if (item == 1) encoder->powerFrequency = 60;
}

}  // namespace video_settings
