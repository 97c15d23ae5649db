#pragma once
// How the video settings pages turn a device's records into what they show and back: the
// resolution items of each model variant, the default colours and encoder values restored on
// request, and the B-series mode choice.
#include <vector>

#include "panes/ptz/CModelCode.h"
#include "panelkit/records/VideoConfigRecords.h"

namespace video_settings {

// The stream block the encoder record's selector names.
tagCFG_ENC_STREAM_S& SelectedStream(tagCFG_ENC_ATTR_S& record);

// The resolution list (CModelCode::ResolutionList) a variant offers, or -1 for none.
int ResolutionListFor(int variant);
// The bit rates (kbps) offered for a variant.
std::vector<int> BitRatesFor(int variant);

// The resolution item shown for a stored resolution index, and the index stored for an item.
// Without a selected item (item < 0) the loaded index is kept.
int ResolutionItem(int variant, int index);
int ResolutionIndex(int variant, int item, int loadedIndex);

// Brightness, saturation, contrast, hue restored by the colour page.
struct Colours {
  int values[4];
};
Colours DefaultColours(const CModelCode& code, char series);

// The encoder page's restore: sets the records' defaults for the code; returns whether the
// video record is to be written as well (the high-definition variants keep theirs).
bool RestoreEncoderDefaults(const CModelCode& code, tagCFG_VIDEO_ATTR_S* video,
                            tagCFG_ENC_ATTR_S* encoder);

// B-series mode combo: items 0 "50Hz", 1 "60Hz", 2 "Outdoor". The item shown for the records
// (-1: leave the combo as it is), and the records' mode and power frequency for an item.
int ModeItem(const tagCFG_VIDEO_ATTR_S& video, const tagCFG_ENC_ATTR_S& encoder);
void ApplyModeItem(int item, tagCFG_VIDEO_ATTR_S* video, tagCFG_ENC_ATTR_S* encoder);

}  // namespace video_settings
