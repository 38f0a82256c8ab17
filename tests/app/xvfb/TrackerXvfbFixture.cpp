/*
 * Helpers and fixture methods that run the tracker under xvfb-run and read back what the runner
 * script left in the home. runInXvfb builds the command in runScript, repeats it once when
 * serverRefused finds a display-open error in script.txt or stderr.txt, and then takes the
 * program's status from the script's "STATUS " line. screenshot and keepScreenshotsOnFailure read
 * the XWD files the script wrote, and fileText backs all of these reads.
 */
#include "TrackerXvfbFixture.h"

#include "support/archives/ArchiveFixtures.h"
#include "ui/UxFont.h"
#include "base/UxUIConfig.h"
#include "ui/support/MemoryDisplayDevice.h"
#include "ui/support/TextProbe.h"
#include "ui/support/XwdReader.h"

#include <cstdlib>
#include <unistd.h>

std::string fileText(const std::string& path)
{
	const std::vector<qb_ubyte> bytes = readFileBytes(path);
	return std::string(bytes.begin(), bytes.end());
}

int geometryValue(const std::string& geometry, const std::string& name)
{
	const size_t at = geometry.find(name + "=");
	// The number is read right after "NAME=": "WIDTH=320 HEIGHT=240" with "HEIGHT" gives 240.
	return at == std::string::npos ? -1 : atoi(geometry.c_str() + at + name.size() + 1);
}

// The message centred 28 px below the top of a 74-px frame.
::testing::AssertionResult asksToSave(const RgbImage& window)
{
	MemoryDisplayDevice device(320, 240, 32);
	copyToDevice(window, device);
	const std::string question = "Save current changes?";
	UxFont* font = UxFont::getFont(UxFont::FONT_SYSTEM);
	const ux_int32 x = 160 - (ux_int32)font->getStrWidth(question.c_str()) / 2;
	// A 74-px frame centred in the 240-px height has its top at 120 - 37 = 83, so the text row is
	// 83 + 28 = 111.
	return textAt(device, x, 120 - 74 / 2 + 28, font, question,
	              UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText));
}

void TrackerXvfbFixture::SetUp()
{
	for (const char* tool : { "xvfb-run", "xdotool", "xwd" })
	{
		if (!toolAvailable(tool))
			GTEST_SKIP() << tool << " is not installed";
	}
}

int TrackerXvfbFixture::runInXvfb(const std::string& mode, const std::string& program, const std::string& caption,
                                  const std::string& options)
{
	const std::string output = home.file("script.txt");
	int result = runScript(mode, program, caption, options, output);
	// The second run writes to the same script.txt, so log reflects only the last attempt.
	if (result != 0 && serverRefused())
		result = runScript(mode, program, caption, options, output);
	log = fileText(output);
	const size_t at = log.find("STATUS ");
	// A zero shell status without a STATUS line still counts as a failed script.
	if (result != 0 || at == std::string::npos)
	{
		ADD_FAILURE() << "the script failed: " << log << fileText(home.file("stderr.txt"));
		return -1;
	}
	// Skips the 7 characters of "STATUS " and parses the number after them.
	return atoi(log.c_str() + at + 7);
}

int TrackerXvfbFixture::runScript(const std::string& mode, const std::string& program, const std::string& caption,
                                  const std::string& options, const std::string& output) const
{
	// A server number of its own for each run, away from the toolkit's
	// smoke test: right after a server goes away, a new one on its
	// number can be reached by connections meant for the dying one.
	static int runs = 0;
	// Eight numbers per process, cycling: pid 12345 gives 21000 + 345 * 8 = 23760 for its first
	// run, 23761 for the next.
	const int serverNumber = 21000 + (getpid() % 4000) * 8 + runs++ % 8;
	// The environment string comes first, so its NAME='value' pairs are set for xvfb-run and the
	// script it starts.
	const std::string command = environment + " WINDOW_CLOSER=" + QB_WINDOW_CLOSER + " xvfb-run -a -n " +
	                            std::to_string(serverNumber) + " -s \"-screen 0 1024x768x24 -noreset\" " + QB_TRACKER_SCRIPT +
	                            " " + mode + " " + program + " " + home.path() + " \"" + caption + "\" " + options +
	                            " >" + output + " 2>&1";
	return system(command.c_str());
}

bool TrackerXvfbFixture::serverRefused() const
{
	const std::string said = fileText(home.file("script.txt")) + fileText(home.file("stderr.txt"));
	return said.find("Can't open display") != std::string::npos ||
	       said.find("Couldn't open X11 display") != std::string::npos ||
	       said.find("No available video device") != std::string::npos;
}

RgbImage TrackerXvfbFixture::screenshot(const std::string& name)
{
	RgbImage window;
	std::string error;
	EXPECT_TRUE(readXWD(home.file(name), window, error)) << name << ": " << error;
	return window;
}

void TrackerXvfbFixture::keepScreenshotsOnFailure(const std::vector<std::string>& names)
{
	// Passing tests write no PNGs.
	if (!HasFailure())
		return;
	for (const std::string& name : names)
		writePNG("xvfb-" + name + ".png", screenshot(name + ".xwd"));
	ADD_FAILURE() << "the screenshots are in xvfb-*.png";
}
