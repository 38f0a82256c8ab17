// Drawing speed of the toolkit at each depth: a full-screen fill, a screen
// of text, and pushing the whole screen through a device that scales by 2
// or rotates (SDL's dummy video driver, so only the copy is measured).
#include "ui/support/MemoryDisplayDevice.h"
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

BENCHMARK_MAIN();
