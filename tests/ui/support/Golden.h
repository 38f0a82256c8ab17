// Pictures compared with the PPM files in tests/golden/. With QB_GOLDEN_UPDATE=1
// in the environment the file is (re)written instead; a mismatch leaves a
// PNG of the picture drawn next to the test program for a look.
#ifndef QUIBBTEST_UI_GOLDEN_H
#define QUIBBTEST_UI_GOLDEN_H

#include "RgbImage.h"

#include <gtest/gtest.h>

#include <string>

::testing::AssertionResult matchesGolden(const std::string& name, const RgbImage& image);

#endif
