// The toolkit in a real X11 window: the smoke program runs under xvfb-run
// at 24 and 16 bits, plain, scaled and rotated; xdotool clicks and types,
// xwd takes the screenshot and the pixels are probed; the toolkit's
// controls take the clicks on a screen over the window, and the quit
// question runs in the nested modal loop on it.
#include "ui/support/XwdReader.h"
#include "ui/UxFont.h"
#include "base/UxPoint.h"
#include "base/UxSize.h"
#include "base/UxUIConfig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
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

	struct SmokeRun
	{
		std::string name, screenshot, geometry, output;
		std::string log;
		RgbImage screen;
		UxPoint window;
	};

	class XvfbSmokeTest : public ::testing::TestWithParam<ScreenSetup>
	{
	protected:
		// The logical size of the scenario's screen.
		UxSize logical{ WIDTH, HEIGHT };
		// The screenshot comes before the clicks (of a screen they close).
		bool shotBeforeClicks = false;

		// Runs a scenario of the smoke program under its own X server: clicks
		// at logical points in turn, types a character ('-' for none), then
		// reads the program's output and the screenshot.
		void runScenario(const std::string& scenario, char character, std::initializer_list<UxPoint> clicks,
		                 SmokeRun& run) const
		{
			for (const char* tool : { "xvfb-run", "xdotool", "xwd" })
			{
				if (!haveTool(tool))
					GTEST_SKIP() << tool << " is not installed";
			}
			const ScreenSetup& setup = GetParam();
			run.name = "xvfb-" + scenario + "-" + std::to_string(setup.depth) + "-" + std::to_string(setup.scale) +
			           "-" + std::to_string(setup.orientation);
			// The process's own files: another run of the same test may be under way.
			const std::string base = ::testing::TempDir() + run.name + "-" + std::to_string(getpid());
			run.screenshot = base + ".xwd";
			run.geometry = base + ".geometry";
			run.output = base + ".out";
			std::ostringstream command;
			// A server number of its own: right after another server on the
			// same number goes away (here or in a parallel build), a
			// connection can reach the dying one.
			const int serverNumber = 1000 + getpid() % 20000;
			command << "SMOKE_SHOT=" << (shotBeforeClicks ? "before" : "after")
			        << " SDL_VIDEODRIVER=x11 xvfb-run -a -n " << serverNumber << " -s \"-screen 0 1024x768x"
			        << setup.depth << " -noreset\" " << QB_SMOKE_SCRIPT << " " << QB_SMOKE_PROGRAM << " " << scenario << " "
			        << setup.scale << " " << setup.orientation << " " << character << " " << run.screenshot << " "
			        << run.geometry;
			for (const UxPoint& click : clicks)
			{
				const UxPoint at = physical(click.x, click.y);
				command << " " << at.x << "," << at.y;
			}
			command << " >" << run.output << " 2>&1";
			ASSERT_EQ(0, system(command.str().c_str())) << fileText(run.output);
			run.log = fileText(run.output);
			std::string error;
			ASSERT_TRUE(readXWD(run.screenshot, run.screen, error)) << error;
			const std::string windowGeometry = fileText(run.geometry);
			run.window = UxPoint(geometryValue(windowGeometry, "X"), geometryValue(windowGeometry, "Y"));
			ASSERT_GE(run.window.x, 0) << windowGeometry;
		}

		// On failure keeps the screen as a picture and tells what the program
		// said; removes the run's files.
		void finish(const SmokeRun& run)
		{
			if (HasFailure())
			{
				const std::string picture = run.name + "-actual.png";
				writePNG(picture, run.screen);
				ADD_FAILURE() << "the screen is in " << picture << "; the window: " << fileText(run.geometry)
				              << "; the program said: " << run.log;
			}
			remove(run.screenshot.c_str());
			remove(run.geometry.c_str());
			remove(run.output.c_str());
		}

		// The middle of the scaled block of a logical pixel, in window
		// coordinates, as the rotations place it.
		UxPoint physical(int x, int y) const
		{
			const ScreenSetup& setup = GetParam();
			const bool rotated = setup.orientation != 0;
			const int physicalWidth = (rotated ? logical.height : logical.width) * setup.scale;
			const int physicalHeight = (rotated ? logical.width : logical.height) * setup.scale;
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
	SmokeRun run;
	runScenario("display", TYPED, { CLICK }, run);
	if (HasFatalFailure() || IsSkipped())
		return;
	EXPECT_NE(std::string::npos, run.log.find("DONE 100 30 k")) << run.log;
	EXPECT_NE(std::string::npos, run.log.find(GetParam().depth == 16 ? "READY 16 bpp" : "READY 32 bpp")) << run.log;

	const RgbImage& screen = run.screen;
	const UxPoint& window = run.window;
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
	finish(run);
}

// The toolkit's own controls on a screen over the window: clicks tick the
// check box, press the button, whose action opens the menu, and choose its
// second entry.
TEST_P(XvfbSmokeTest, ControlsTakeClicksInARealWindow)
{
	const UxPoint box(20, 40), button(80, 47), beta(80, 60 + 4 + 8 + 2);
	SmokeRun run;
	runScenario("controls", '-', { UxPoint(box.x + 5, box.y + 5), button, beta }, run);
	if (HasFatalFailure() || IsSkipped())
		return;
	EXPECT_NE(std::string::npos, run.log.find("EVENT 28 FROM 2\n")) << run.log;
	EXPECT_NE(std::string::npos, run.log.find("EVENT 28 FROM 3 ENTRY 11\n")) << run.log;
	EXPECT_EQ(std::string::npos, run.log.find("ENTRY 10")) << run.log;

	// The tick: glyph 255 in black, centred in the 10x10 box one pixel low
	// (the box's left and top bevel lines kept); the face shows elsewhere.
	const UxFont* font = UxFont::getFont(UxFont::FONT_SYSTEM);
	int ink = 0;
	for (int row = 0; row < 7; row++)
		for (int column = 0; column < 8; column++)
		{
			const bool set = font->getGlyphBit(255, column, row);
			ink += set;
			const bool black = shows(run.screen, run.window, box.x + 1 + column, box.y + 2 + row, UxColor(0, 0, 0));
			EXPECT_EQ(set, black) << "tick bit " << column << "," << row;
		}
	EXPECT_GT(ink, 4);
	finish(run);
}

// The quit question in the nested modal loop on the real window: shown as
// the box of its frame with its caption, answered No by a click.
TEST_P(XvfbSmokeTest, QuitQuestionRunsModallyInARealWindow)
{
	logical = UxSize(320, 240);
	shotBeforeClicks = true;
	SmokeRun run;
	runScenario("alert", '-', { UxPoint(160, 136) }, run);
	if (HasFatalFailure() || IsSkipped())
		return;
	EXPECT_NE(std::string::npos, run.log.find("RESULT 2\nDONE")) << run.log;

	// The frame at (15, 83), 290 x 74: bevel, caption bar and the first
	// glyph of "System request" in the static-text colour.
	const UxColor frame = UxUIConfig::getInstance()->getColor(UxUIConfig::ColorMessageBoxContainer);
	EXPECT_TRUE(shows(run.screen, run.window, 15, 90, frame.scaled(87163)));
	EXPECT_TRUE(shows(run.screen, run.window, 15 + 289, 90, frame.scaled(32768)));
	EXPECT_TRUE(shows(run.screen, run.window, 20, 88, frame));
	EXPECT_TRUE(shows(run.screen, run.window, 10, 90, UxColor(0, 0, 0)));
	const UxFont* font = UxFont::getFont(UxFont::FONT_SYSTEM);
	const UxColor text = UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText);
	for (int row = 0; row < 8; row++)
	{
		for (int column = 0; column < 8; column++)
		{
			if (font->getGlyphBit('S', column, row))
			{
				EXPECT_TRUE(shows(run.screen, run.window, 104 + column, 87 + row, text)) << column << "," << row;
			}
		}
	}
	finish(run);
}

INSTANTIATE_TEST_SUITE_P(Screens, XvfbSmokeTest,
                         ::testing::Values(ScreenSetup{ 24, 1, 0 }, ScreenSetup{ 24, 2, 1 }, ScreenSetup{ 16, 1, 3 }, ScreenSetup{ 16, 2, 0 }),
                         [](const ::testing::TestParamInfo<ScreenSetup>& info) {
	                         return "depth" + std::to_string(info.param.depth) + "_scale" +
	                                std::to_string(info.param.scale) + "_orientation" +
	                                std::to_string(info.param.orientation);
                         });
