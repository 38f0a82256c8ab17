// The toolkit in a real X11 window: the smoke program runs under xvfb-run
// at 24 and 16 bits, plain, scaled and rotated; xdotool clicks and types,
// xwd takes the screenshot and the pixels are probed.
#include "ui/support/XwdReader.h"
#include "ui/UxFont.h"
#include "ui/base/UxPoint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
	const int WIDTH = 160;
	const int HEIGHT = 120;
	const UxPoint CLICK(100, 30);
	const char TYPED = 'k';

	struct ScreenSetup
	{
		int depth;
		int scale;
		int orientation;
	};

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

	int geometryValue(const std::string& geometry, const std::string& name)
	{
		size_t at = geometry.find(name + "=");
		return at == std::string::npos ? -1 : atoi(geometry.c_str() + at + name.size() + 1);
	}

	class XvfbSmokeTest : public ::testing::TestWithParam<ScreenSetup>
	{
	protected:
		// The middle of the scaled block of a logical pixel, in window
		// coordinates, as the rotations place it.
		UxPoint physical(int x, int y) const
		{
			const ScreenSetup& setup = GetParam();
			const bool rotated = setup.orientation != 0;
			const int physicalWidth = (rotated ? HEIGHT : WIDTH) * setup.scale;
			const int physicalHeight = (rotated ? WIDTH : HEIGHT) * setup.scale;
			const int X = x * setup.scale + setup.scale / 2, Y = y * setup.scale + setup.scale / 2;
			if (setup.orientation == 1)
				return UxPoint(Y, physicalHeight - 1 - X);
			if (setup.orientation == 3)
				return UxPoint(physicalWidth - 1 - Y, X);
			return UxPoint(X, Y);
		}

		::testing::AssertionResult shows(const RgbImage& screen, const UxPoint& window, int x, int y,
		                                 const UxColor& color) const
		{
			UxPoint at = physical(x, y);
			UxColor seen = screen.at(window.x + at.x, window.y + at.y);
			// 16 bits keep 5 or 6 bits of a component.
			const int tolerance = GetParam().depth == 16 ? 8 : 0;
			if (abs(seen.r - color.r) <= tolerance && abs(seen.g - color.g) <= tolerance &&
			    abs(seen.b - color.b) <= tolerance)
				return ::testing::AssertionSuccess();
			return ::testing::AssertionFailure() << "logical " << x << "," << y << " shows (" << seen.r << ", " << seen.g
			                                     << ", " << seen.b << "), wanted (" << color.r << ", " << color.g
			                                     << ", " << color.b << ")";
		}

		void expectGlyph(const RgbImage& screen, const UxPoint& window, unsigned char c, int x, int y,
		                 const UxColor& ink) const
		{
			const UxFont* font = UxFont::getFont(UxFont::FONT_SYSTEM);
			for (int row = 0; row < 8; row++)
				for (int column = 0; column < 8; column++)
				{
					bool set = font->getGlyphBit(c, column, row);
					EXPECT_TRUE(shows(screen, window, x + column, y + row, set ? ink : UxColor(0, 0, 0)))
						<< "glyph " << c << " bit " << column << "," << row;
				}
		}
	};
}

TEST_P(XvfbSmokeTest, PaintsClicksAndTypesInARealWindow)
{
	for (const char* tool : { "xvfb-run", "xdotool", "xwd" })
	{
		if (!haveTool(tool))
			GTEST_SKIP() << tool << " is not installed";
	}
	const ScreenSetup& setup = GetParam();
	const std::string base = ::testing::TempDir() + "xvfb-smoke-" + std::to_string(setup.depth) + "-" +
	                         std::to_string(setup.scale) + "-" + std::to_string(setup.orientation);
	const std::string screenshot = base + ".xwd", geometry = base + ".geometry", output = base + ".out";
	const UxPoint click = physical(CLICK.x, CLICK.y);
	std::ostringstream command;
	// A server number of its own: right after another server on the same
	// number goes away (here or in a parallel build), a connection can
	// reach the dying one.
	const int serverNumber = 1000 + getpid() % 20000;
	command << "SDL_VIDEODRIVER=x11 xvfb-run -a -n " << serverNumber << " -s \"-screen 0 1024x768x" << setup.depth << "\" " << QB_SMOKE_SCRIPT
	        << " " << QB_SMOKE_PROGRAM << " " << setup.scale << " " << setup.orientation << " " << click.x << " "
	        << click.y << " " << TYPED << " " << screenshot << " " << geometry << " >" << output << " 2>&1";
	ASSERT_EQ(0, system(command.str().c_str())) << fileText(output);
	const std::string log = fileText(output);
	EXPECT_NE(std::string::npos, log.find("DONE 100 30 k")) << log;
	EXPECT_NE(std::string::npos, log.find(setup.depth == 16 ? "READY 16 bpp" : "READY 32 bpp")) << log;

	RgbImage screen;
	std::string error;
	ASSERT_TRUE(readXWD(screenshot, screen, error)) << error;
	const std::string windowGeometry = fileText(geometry);
	const UxPoint window(geometryValue(windowGeometry, "X"), geometryValue(windowGeometry, "Y"));
	ASSERT_GE(window.x, 0) << windowGeometry;

	EXPECT_TRUE(shows(screen, window, 1, 1, UxColor(255, 0, 0)));
	EXPECT_TRUE(shows(screen, window, WIDTH - 2, 1, UxColor(0, 255, 0)));
	EXPECT_TRUE(shows(screen, window, 1, HEIGHT - 2, UxColor(0, 0, 255)));
	EXPECT_TRUE(shows(screen, window, WIDTH - 2, HEIGHT - 2, UxColor(255, 255, 255)));
	EXPECT_TRUE(shows(screen, window, 6, 6, UxColor(0, 0, 0)));
	EXPECT_TRUE(shows(screen, window, CLICK.x, CLICK.y, UxColor(255, 255, 0)));
	EXPECT_TRUE(shows(screen, window, CLICK.x + 1, CLICK.y - 1, UxColor(255, 255, 0)));
	EXPECT_TRUE(shows(screen, window, CLICK.x + 2, CLICK.y, UxColor(0, 0, 0)));
	expectGlyph(screen, window, 'Q', 20, 20, UxColor(255, 255, 255));
	expectGlyph(screen, window, 'B', 28, 20, UxColor(255, 255, 255));
	expectGlyph(screen, window, TYPED, 80, 60, UxColor(255, 255, 0));
	if (HasFailure())
	{
		const std::string picture = "xvfb-smoke-" + std::to_string(setup.depth) + "-" + std::to_string(setup.scale) +
		                            "-" + std::to_string(setup.orientation) + "-actual.png";
		writePNG(picture, screen);
		ADD_FAILURE() << "the screen is in " << picture << "; the window: " << windowGeometry << "; the program said: "
		              << log;
	}
	remove(screenshot.c_str());
	remove(geometry.c_str());
	remove(output.c_str());
}

INSTANTIATE_TEST_SUITE_P(Screens, XvfbSmokeTest,
                         ::testing::Values(ScreenSetup{ 24, 1, 0 }, ScreenSetup{ 24, 2, 1 }, ScreenSetup{ 16, 1, 3 }, ScreenSetup{ 16, 2, 0 }),
                         [](const ::testing::TestParamInfo<ScreenSetup>& info) {
	                         return "depth" + std::to_string(info.param.depth) + "_scale" +
	                                std::to_string(info.param.scale) + "_orientation" +
	                                std::to_string(info.param.orientation);
                         });
