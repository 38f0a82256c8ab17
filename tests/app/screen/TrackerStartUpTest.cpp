// The settings start-up reads before the screen exists: the scale factor,
// which a hand-edited file may set to anything, within a window that can
// still be allocated.
#include "app/support/SettingsFormTesting.h"
#include "app/support/TemporaryHome.h"

#include "app/screen/Tracker.h"
#include "base/System.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	struct ScaleCase
	{
		const char* stored; // null: no configuration file
		ux_int32 windowWidth;
		ux_int32 factor;
		bool reported;
	};

	const ScaleCase SCALE_CASES[] = {
		{ nullptr, 320, 1, false },
		{ "3", 320, 3, false },
		{ "0", 320, 1, false },
		{ "-4", 320, 1, false },
		// 320 x 25 = 8000 pixels fit, 26 would make 8320.
		{ "25", 320, 25, false },
		{ "26", 320, 25, true },
		{ "50", 320, 25, true },
		{ "2147483647", 320, 25, true },
		// Rotated, the window is 240 pixels wide per factor.
		{ "34", 240, 34, false },
		{ "35", 240, 34, true },
	};

	TEST(TrackerStartUpTest, AScaleFactorTooWideForAWindowReadsAsTheLargestThatFits)
	{
		for (const ScaleCase& c : SCALE_CASES)
		{
			const std::string label = std::string(c.stored ? c.stored : "no file") + " at width " +
			                          std::to_string(c.windowWidth);
			TemporaryHome home;
			if (c.stored)
				TempDirectory::writeFile(System::getConfigFileName(),
				                         storedForm({ { "SCREENSCALEFACTOR", c.stored } }));
			Tracker tracker;
			testing::internal::CaptureStderr();
			EXPECT_EQ(c.factor, tracker.getScreenScaleFactorFromDatabase(c.windowWidth)) << label;
			const std::string error = testing::internal::GetCapturedStderr();
			std::string expected;
			if (c.reported)
			{
				const std::string factor = std::to_string(c.factor);
				expected = "Setting SCREENSCALEFACTOR = \"" + std::string(c.stored) + "\" is outside 1.." + factor +
				           " (a window at most 8192 pixels wide); " + factor + " is used.\n";
			}
			EXPECT_EQ(expected, error) << label;
		}
	}
}
