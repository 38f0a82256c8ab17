// Reads the screenshots xwd writes (X Window Dump, version 7, ZPixmap in
// 16, 24 or 32 bits per pixel with true-colour masks) into an RGB picture;
// components narrower than 8 bits are shifted up (31 of 5 bits reads 248).
#ifndef QUIBBTEST_UI_XWDREADER_H
#define QUIBBTEST_UI_XWDREADER_H

#include "RgbImage.h"

#include <string>

// False, with a reason, for a file it cannot read.
bool readXWD(const std::string& path, RgbImage& image, std::string& error);

#endif
