// The real program in a real X11 window: each run starts an X server of
// its own (xvfb-run) and the runner script's mode in it, in a fresh home
// that holds the program's files and the screenshots the mode takes.
// Skips without xvfb-run, xdotool or xwd.
#ifndef QUIBBTEST_TRACKER_XVFB_TRACKERXVFBFIXTURE_H
#define QUIBBTEST_TRACKER_XVFB_TRACKERXVFBFIXTURE_H

#include "support/files/TempDirectory.h"
#include "ui/support/RgbImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class TrackerXvfbFixture : public ::testing::Test
{
protected:
	void SetUp() override;

	// Runs the script's mode on its own X server; the program's exit
	// status, -1 when the script failed. The server does not reset when
	// its last client leaves (SDL's first look at the display is one):
	// a client connecting during the reset is refused. A run whose
	// program could not open the display all the same is repeated once
	// on another server.
	int runInXvfb(const std::string& mode, const std::string& program, const std::string& caption,
	              const std::string& options);
	// A screenshot the mode wrote into the home.
	RgbImage screenshot(const std::string& name);
	// The screenshots as xvfb-<name>.png beside the test program, for a
	// look after a failure.
	void keepScreenshotsOnFailure(const std::vector<std::string>& names);

	TempDirectory home;
	// What the script printed.
	std::string log;
	// Variables the script's mode reads, "NAME='value' ...".
	std::string environment;

private:
	int runScript(const std::string& mode, const std::string& program, const std::string& caption,
	              const std::string& options, const std::string& output) const;
	bool serverRefused() const;
};

std::string fileText(const std::string& path);
// A NAME=value of xdotool's geometry lines, -1 where it is missing.
int geometryValue(const std::string& geometry, const std::string& name);
// Whether a 320x240 window shows the "Save current changes?" box.
::testing::AssertionResult asksToSave(const RgbImage& window);

#endif
