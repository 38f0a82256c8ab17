// Checks drawn text: the expected text is drawn with the same font on a
// scratch device, and every cell must match there, glyph pixels in the
// colour and the rest not in it.
#ifndef QUIBBTEST_UI_TEXTPROBE_H
#define QUIBBTEST_UI_TEXTPROBE_H

#include "MemoryDisplayDevice.h"
#include "RgbImage.h"

#include <gtest/gtest.h>

#include <string>

class UxFont;
class UxListBox;

::testing::AssertionResult textAt(const MemoryDisplayDevice& device, ux_int32 x, ux_int32 y, const UxFont* font,
                                  const std::string& text, const UxColor& color);
// The item's text where the list draws the row (right of its numbers), in
// the static-text colour.
::testing::AssertionResult listItemAt(const MemoryDisplayDevice& device, const UxListBox& list, ux_int32 index,
                                      const std::string& item);

// A picture from outside (a screenshot) put on a device of at least its
// size, for the probe.
void copyToDevice(const RgbImage& picture, MemoryDisplayDevice& device);

#endif
