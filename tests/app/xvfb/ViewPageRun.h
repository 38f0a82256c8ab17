// A run of tracker_view_page under its own X server (xvfb-run) for the
// view page tests: a script around the program, the window's corner from
// xdotool, and the window's top-left pixels from an xwd screenshot.
#ifndef QUIBBTEST_TRACKER_VIEWPAGERUN_H
#define QUIBBTEST_TRACKER_VIEWPAGERUN_H

#include "base/UxPoint.h"
#include "base/UxSize.h"
#include "ui/support/RgbImage.h"

#include <gtest/gtest.h>

#include <string>

// The first of the tools the runs need that is not installed, if any.
const char* missingPageTool();

struct PageRun
{
	// What the script printed.
	std::string log;
	// The window's top-left pixels of the size asked for.
	RgbImage view;
};

// One run under a server of the depth: the command line of a script before
// and after its screenshot and geometry files.
::testing::AssertionResult runPage(const std::string& name, int depth, const std::string& before,
                                   const std::string& after, const UxSize& size, PageRun& run);

// "x,y", as the scripts take points.
std::string gesturePoint(const UxPoint& at);

#endif
