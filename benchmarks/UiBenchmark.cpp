// Drawing speed of the toolkit at each depth: a full-screen fill, a screen
// of text, and pushing the whole screen through a device that scales by 2
// or rotates (SDL's dummy video driver, so only the copy is measured); and
// the file browser re-reading a directory of 20,000 files in each order.
#include "support/files/WorkingDirectoryGuard.h"
#include "ui/support/FileTree.h"
#include "ui/support/MemoryDisplayDevice.h"
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "ui/UxFont.h"
#include "ui/sdl/UxDisplayDeviceFB.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
	const int WIDTH = 320;
	const int HEIGHT = 240;

	void fullScreenFill(benchmark::State& state)
	{
		MemoryDisplayDevice device(WIDTH, HEIGHT, (int)state.range(0));
		UxGraphicsAbstract* g = device.open();
		int shade = 0;
		for (auto _ : state)
		{
			g->setColor(UxColor(shade & 255, 64, 128));
			g->fill();
			shade++;
		}
		device.close();
		state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
	}

	void screenOfText(benchmark::State& state)
	{
		MemoryDisplayDevice device(WIDTH, HEIGHT, (int)state.range(0));
		UxGraphicsAbstract* g = device.open();
		UxFont* font = UxFont::getFont(UxFont::FONT_SYSTEM);
		g->setFont(font);
		g->setColor(UxColor(255, 255, 255));
		// 40 x 30 cells of 8x8 pixels.
		std::string line;
		for (int i = 0; i < WIDTH / 8; i++)
			line += (char)('!' + i);
		for (auto _ : state)
		{
			for (int row = 0; row < HEIGHT / 8; row++)
				g->drawString(line.c_str(), 0, row * 8);
		}
		device.close();
		state.SetItemsProcessed(state.iterations() * (WIDTH / 8) * (HEIGHT / 8));
	}

	void swapWholeScreen(benchmark::State& state)
	{
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		if (SDL_Init(SDL_INIT_VIDEO) != 0)
		{
			state.SkipWithError(SDL_GetError());
			return;
		}
		{
			SDL_Surface* surface = nullptr;
			UxDisplayDeviceFB device(surface, WIDTH, HEIGHT, (int)state.range(1), (int)state.range(0), false,
			                         (UxDisplayDevice::Orientations)state.range(2), false);
			for (auto _ : state)
				device.update();
			state.SetItemsProcessed(state.iterations() * WIDTH * HEIGHT);
		}
		SDL_Quit();
	}
}

BENCHMARK(fullScreenFill)->ArgName("bpp")->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(screenOfText)->ArgName("bpp")->Arg(16)->Arg(24)->Arg(32);
BENCHMARK(swapWholeScreen)
	->ArgNames({ "bpp", "scale", "orientation" })
	->ArgsProduct({ { 16, 24, 32 }, { 2 }, { 0 } })
	->ArgsProduct({ { 16, 24, 32 }, { 1 }, { 1, 3 } });

namespace
{
	// A screen of about a hundred controls: a grid of buttons, labels and
	// check boxes, as a busy panel of the tracker has.
	const int GRID_COLUMNS = 8;
	const int GRID_ROWS = 12;

	void fillScreen(UxScreen& screen)
	{
		for (int row = 0; row < GRID_ROWS; row++)
		{
			for (int column = 0; column < GRID_COLUMNS; column++)
			{
				UxPoint at(column * 40, row * 20);
				switch ((row + column) % 3)
				{
				case 0:
					screen.addControl(new UxButton(1, &screen, nullptr, at, UxSize(38, 18)));
					break;
				case 1:
					screen.addControl(new UxStaticText(2, &screen, nullptr, at, "Label", true));
					break;
				default:
					screen.addControl(new UxCheckBox(3, &screen, nullptr, at, true));
					break;
				}
			}
		}
	}

	void screenRepaint(benchmark::State& state)
	{
		MemoryDisplayDevice device(WIDTH, HEIGHT, (int)state.range(0));
		UxScreen screen(&device, nullptr);
		fillScreen(screen);
		for (auto _ : state)
		{
			screen.paint(true, true);
			device.clearPushed();
		}
	}
	BENCHMARK(screenRepaint)->ArgName("bpp")->Arg(16)->Arg(32);

	void controlRepaint(benchmark::State& state)
	{
		MemoryDisplayDevice device(WIDTH, HEIGHT, (int)state.range(0));
		UxScreen screen(&device, nullptr);
		fillScreen(screen);
		UxButton* button = new UxButton(4, &screen, nullptr, UxPoint(100, 100), UxSize(60, 14));
		button->setText("Play");
		screen.addControl(button);
		for (auto _ : state)
		{
			screen.paintControl(button, true);
			device.clearPushed();
		}
	}
	BENCHMARK(controlRepaint)->ArgName("bpp")->Arg(16)->Arg(32);
}

namespace
{
	const int DIRECTORY_FILES = 20000;
	const char* const EXTENSIONS[] = { "xm", "MOD", "s3m", "it", "wav", "" };

	// Made once: names in mixed case with six kinds of extension and
	// sizes from bytes to megabytes (holes, no disk space), created in a
	// scattered order.
	const TempDirectory& bigDirectory()
	{
		static TempDirectory directory;
		static bool made = false;
		if (!made)
		{
			for (int i = 0; i < DIRECTORY_FILES; i++)
			{
				int n = (int)(((long long)i * 7919) % DIRECTORY_FILES);
				std::string name = (n % 2 ? "Song" : "beat") + std::to_string(n);
				const char* extension = EXTENSIONS[n % 6];
				if (*extension)
					name = name + "." + extension;
				writeSizedFile(directory.file(name), (uint64_t)(n % 97) * 40503);
			}
			directory.makeDirectory("samples");
			made = true;
		}
		return directory;
	}

	void browserRefresh(benchmark::State& state)
	{
		WorkingDirectoryGuard guard;
		UxListBoxFileBrowser browser(1, nullptr, nullptr, UxPoint(0, 0), UxSize(200, 150));
		browser.sortType = (ux_int32)state.range(0);
		browser.sortAscending = state.range(1) != 0;
		if (!browser.gotoPath(bigDirectory().path().c_str(), false))
			state.SkipWithError("the directory cannot be entered");
		for (auto _ : state)
			browser.refreshFiles();
		state.SetItemsProcessed(state.iterations() * DIRECTORY_FILES);
	}
	BENCHMARK(browserRefresh)
		->ArgNames({ "sort", "ascending" })
		->ArgsProduct({ { UxListBoxFileBrowser::SortByName, UxListBoxFileBrowser::SortBySize,
		                  UxListBoxFileBrowser::SortByExtension }, { 1, 0 } })
		->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
