// The default scene of the pattern view in a real window (xvfb-run at 24
// and 16 bits per pixel): the window's top 320 x 121 pixels, as xwd reads
// them, equal the golden picture drawn in memory (at 16 bits to the 5 or 6
// bits a component keeps).
#include "ui/support/Golden.h"
#include "ui/support/XwdReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
bool haveTool(const char* name)
{
	return system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string fileText(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

int geometryValue(const std::string& geometry, const std::string& key)
{
	const size_t at = geometry.find(key + "=");
	return at == std::string::npos ? -1 : atoi(geometry.c_str() + at + key.size() + 1);
}

// The golden picture as RGB565 keeps it: each component within 8 (red,
// blue) or 4 (green) of the golden one.
::testing::AssertionResult matchesGoldenIn565(const std::string& name, const RgbImage& image)
{
	RgbImage golden;
	if (!readPPM(std::string(QB_GOLDEN_DIR) + "/" + name + ".ppm", golden))
		return ::testing::AssertionFailure() << "no golden picture " << name;
	for (int y = 0; y < image.height; y++)
	{
		for (int x = 0; x < image.width; x++)
		{
			const UxColor seen = image.at(x, y), wanted = golden.at(x, y);
			if (abs(seen.r - wanted.r) >= 8 || abs(seen.g - wanted.g) >= 4 || abs(seen.b - wanted.b) >= 8)
				return ::testing::AssertionFailure()
				       << "(" << x << ", " << y << ") is (" << seen.r << ", " << seen.g << ", " << seen.b
				       << "), golden (" << wanted.r << ", " << wanted.g << ", " << wanted.b << ")";
		}
	}
	return ::testing::AssertionSuccess();
}

class PatternViewPage : public ::testing::TestWithParam<int>
{
};

TEST_P(PatternViewPage, RealWindowShowsTheDefaultScene)
{
	for (const char* tool : {"xvfb-run", "xdotool", "xwd"})
	{
		if (!haveTool(tool))
			GTEST_SKIP() << tool << " is not installed";
	}
	const int depth = GetParam();
	const std::string base = ::testing::TempDir() + "pattern-view-page-" + std::to_string(depth);
	const std::string shot = base + ".xwd", geometry = base + ".geometry", output = base + ".out";
	std::ostringstream command;
	command << "SDL_VIDEODRIVER=x11 xvfb-run -a -n " << 1000 + getpid() % 20000
	        << " -s \"-screen 0 1024x768x" << depth << "\" " << QB_SMOKE_SCRIPT << " " << QB_PAGE_PROGRAM << " page 1 0 - "
	        << shot << " " << geometry << " >" << output << " 2>&1";
	ASSERT_EQ(0, system(command.str().c_str())) << fileText(output);
	RgbImage screen;
	std::string error;
	ASSERT_TRUE(readXWD(shot, screen, error)) << error;
	const std::string where = fileText(geometry);
	const int x0 = geometryValue(where, "X"), y0 = geometryValue(where, "Y");
	ASSERT_GE(x0, 0) << where;
	RgbImage view(320, 121);
	for (int y = 0; y < 121; y++)
	{
		for (int x = 0; x < 320; x++)
			view.set(x, y, screen.at(x0 + x, y0 + y));
	}
	EXPECT_TRUE(depth == 24 ? matchesGolden("pattern-view-default", view)
	                        : matchesGoldenIn565("pattern-view-default", view));
	remove(shot.c_str());
	remove(geometry.c_str());
	remove(output.c_str());
}

INSTANTIATE_TEST_SUITE_P(Depths, PatternViewPage, ::testing::Values(24, 16));
}
