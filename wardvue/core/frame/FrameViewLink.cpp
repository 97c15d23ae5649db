/*
 * Keeps one pointer it does not own; a later registration replaces the earlier one.
 */
#include "frame/FrameViewLink.h"

namespace {
IFrameViewLink* g_frame = nullptr;
}

void SetFrameViewLink(IFrameViewLink* frame) { g_frame = frame; }

IFrameViewLink* FrameViewLink() { return g_frame; }
