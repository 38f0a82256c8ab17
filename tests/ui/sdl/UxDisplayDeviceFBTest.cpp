/*
 * Checks the SDL frame-buffer display device: it sets a video mode through the replaceable
 * uxSDLVideo table, draws through the graphics it hands out from open, and pushes changed
 * rectangles to the surface on update. The fixture swaps in recordUpdateRect so each pushed
 * rectangle lands in pushedRects, and a test may swap in onlyDefaultSize or noMode to make mode
 * setting fail; TearDown frees the device before putting the default tables back and quitting SDL.
 * make keeps the device in a unique_ptr and the device fills in the fixture's surface pointer,
 * which the tests then read for the mode's size and format. physicalOf gives the expected physical
 * pixel for each orientation.
 */
#include "ui/support/SurfaceProbe.h"
#include "ui/UxButton.h"
#include "ui/UxDialogBase.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxGraphics_16BIT.h"
#include "ui/UxScreen.h"
#include "ui/UxGraphics_24bpp_generic.h"
#include "ui/UxGraphics_32bpp_generic.h"
#include "base/UxPlatformHooks.h"
#include "ui/sdl/UxDisplayDeviceFB.h"
#include "ui/sdl/UxSDLVideo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace
{
	// Each rectangle the device pushes, in physical pixels with exclusive right and bottom edges;
	// SetUp clears it, and tests clear it again just before the update they check.
	std::vector<UxRect> pushedRects;
	int failedModeCalls = 0;

	// Stands in for uxSDLVideo.updateRect: it records the push as a rectangle, so x 20, width 20
	// gives x2 40, and still calls SDL_UpdateRect so the surface is updated as usual.
	void recordUpdateRect(SDL_Surface* surface, Sint32 x, Sint32 y, Uint32 width, Uint32 height)
	{
		pushedRects.push_back(UxRect(x, y, x + (Sint32)width, y + (Sint32)height));
		SDL_UpdateRect(surface, x, y, width, height);
	}

	// The last size onlyDefaultSize refused, so a test can see the physical size the device asked
	// for before it fell back; SetUp does not reset these.
	int lastFailedWidth = 0;
	int lastFailedHeight = 0;

	// Fails every mode but 320x240.
	SDL_Surface* onlyDefaultSize(int width, int height, int bpp, Uint32 flags)
	{
		if (width == 320 && height == 240)
			return SDL_SetVideoMode(width, height, bpp, flags);
		// Refusals are counted in failedModeCalls, which SetUp resets to zero.
		failedModeCalls++;
		lastFailedWidth = width;
		lastFailedHeight = height;
		SDL_SetError("no such mode");
		return nullptr;
	}

	// Refuses every mode, the default-size retry too, so the device has to give up; the error text
	// is what FatalModesExitWithStatusTwo looks for in its output.
	SDL_Surface* noMode(int, int, int, Uint32)
	{
		SDL_SetError("no video at all");
		return nullptr;
	}

	class DisplayDeviceTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
			// Each test starts from the default video table with only updateRect replaced; a test
			// may then replace setVideoMode before calling make.
			uxSDLVideo = UX_SDL_VIDEO;
			uxSDLVideo.updateRect = recordUpdateRect;
			pushedRects.clear();
			failedModeCalls = 0;
		}

		void TearDown() override
		{
			// The device is destroyed first, while SDL and the test's video table are still in
			// place.
			device.reset();
			uxSDLVideo = UX_SDL_VIDEO;
			// Tests change uxPlatformHooks as well (the exit hook in
			// CursorsTitleFullScreenAndShutDown), so the hooks are restored too.
			uxPlatformHooks = UX_DEFAULT_PLATFORM_HOOKS;
			SDL_Quit();
		}

		UxDisplayDeviceFB* make(int width, int height, int scale, int bpp,
		                        UxDisplayDevice::Orientations orientation = UxDisplayDevice::ORIENTATION_NORMAL,
		                        bool swapRedBlue = false)
		{
			// Replaces any earlier device, so a loop may call make again; the constructor sets the
			// fixture's surface, which the caller reads next.
			device.reset(new UxDisplayDeviceFB(surface, width, height, scale, bpp, false, orientation, swapRedBlue));
			return device.get();
		}

		// Paints the whole logical screen black and the given pixels, then
		// pushes everything.
		void paint(const std::vector<std::pair<UxPoint, UxColor>>& pixels)
		{
			UxGraphicsAbstract* g = device->open();
			// open returns null while the graphics are already out or the device is disabled, so
			// this stops the helper instead of drawing through null.
			ASSERT_NE(nullptr, g);
			g->setColor(UxColor(0, 0, 0));
			g->fill();
			for (const auto& pixel : pixels)
				g->setPixel(pixel.first.x, pixel.first.y, pixel.second);
			device->close();
			// update with no rectangle pushes the whole screen.
			device->update();
		}

		SDL_Surface* surface = nullptr;
		std::unique_ptr<UxDisplayDeviceFB> device;
	};

	// Where each orientation puts the scaled logical pixel (X, Y): turned a
	// quarter anticlockwise, logical X runs up from the bottom edge; turned
	// clockwise, logical Y runs left from the right edge.
	UxPoint physicalOf(UxDisplayDevice::Orientations orientation, const SDL_Surface* surface, int X, int Y)
	{
		// For a 40 x 30 logical screen at scale 1 turned anticlockwise the surface is 30 wide and
		// 40 high, so logical (39, 0) lands at (0, 0) and logical (0, 0) at (0, 39).
		switch (orientation)
		{
			case UxDisplayDevice::ORIENTATION_ROTATE90CCW:
				return UxPoint(Y, surface->h - 1 - X);
			case UxDisplayDevice::ORIENTATION_ROTATE90CW:
				return UxPoint(surface->w - 1 - Y, X);
			default:
				return UxPoint(X, Y);
		}
	}

	class PlacementTest : public DisplayDeviceTest,
	                      public ::testing::WithParamInterface<std::tuple<int, UxDisplayDevice::Orientations, int>>
	{
	};
}

TEST_P(PlacementTest, CornersLandWhereTransformFindsThem)
{
	const int bpp = std::get<0>(GetParam());
	const UxDisplayDevice::Orientations orientation = std::get<1>(GetParam());
	const int scale = std::get<2>(GetParam());
	const int W = 40, H = 30;
	make(W, H, scale, bpp, orientation);
	const bool rotated = orientation != UxDisplayDevice::ORIENTATION_NORMAL;
	// A turned mode swaps the sides: 40 x 30 at scale 2 gives a 60 x 80 surface.
	EXPECT_EQ((rotated ? H : W) * scale, surface->w);
	EXPECT_EQ((rotated ? W : H) * scale, surface->h);
	EXPECT_EQ(bpp, surface->format->BitsPerPixel);
	// The device reports its own buffer whenever it is turned or scaled, and draws into the
	// surface only in the plain case.
	EXPECT_EQ(rotated || scale != 1, device->usesOwnBuffer());
	EXPECT_EQ(orientation, device->getOrientation());

	const std::vector<std::pair<UxPoint, UxColor>> corners = {
		{ UxPoint(0, 0), UxColor(255, 0, 0) },
		{ UxPoint(W - 1, 0), UxColor(0, 255, 0) },
		{ UxPoint(0, H - 1), UxColor(0, 0, 255) },
		{ UxPoint(W - 1, H - 1), UxColor(255, 255, 255) },
	};
	paint(corners);
	for (const auto& corner : corners)
	{
		// Every physical pixel of the corner's scale x scale block must hold its colour, and
		// transform must map each of them back to the same logical pixel.
		for (int dy = 0; dy < scale; dy++)
			for (int dx = 0; dx < scale; dx++)
			{
				UxPoint at = physicalOf(orientation, surface, corner.first.x * scale + dx, corner.first.y * scale + dy);
				ASSERT_EQ(sdlValue(surface, corner.second), surfacePixel(surface, at.x, at.y))
					<< "logical " << corner.first.x << "," << corner.first.y << " at " << at.x << "," << at.y;
				ux_int32 x = at.x, y = at.y;
				// transform turns physical coordinates into scaled logical ones in place; dividing
				// by the scale gives the logical pixel, so at scale 2 physical 79 and 78 both give
				// 39.
				device->transform(x, y);
				EXPECT_EQ(corner.first, UxPoint(x / scale, y / scale));
			}
	}
	// A pixel next to a corner's block stays black.
	UxPoint beside = physicalOf(orientation, surface, scale, scale);
	// Scaled logical (scale, scale) is logical (1, 1), which paint filled black and no corner
	// touches.
	EXPECT_EQ(sdlValue(surface, UxColor(0, 0, 0)), surfacePixel(surface, beside.x, beside.y));
}

INSTANTIATE_TEST_SUITE_P(
	DepthsOrientationsScales, PlacementTest,
	::testing::Combine(::testing::Values(16, 24, 32),
	                   ::testing::Values(UxDisplayDevice::ORIENTATION_NORMAL, UxDisplayDevice::ORIENTATION_ROTATE90CCW,
	                                     UxDisplayDevice::ORIENTATION_ROTATE90CW),
	                   ::testing::Values(1, 2)),
	[](const ::testing::TestParamInfo<PlacementTest::ParamType>& info) {
		// Gives names such as 16bpp_orientation0_scale2, with the orientation as its enum value.
		return std::to_string(std::get<0>(info.param)) + "bpp_orientation" +
		       std::to_string((int)std::get<1>(info.param)) + "_scale" + std::to_string(std::get<2>(info.param));
	});

TEST_F(DisplayDeviceTest, ScaledUpdatePushesExactlyItsSquare)
{
	make(320, 240, 2, 32);
	paint({});
	UxGraphicsAbstract* g = device->open();
	g->setColor(UxColor(255, 255, 255));
	g->fill();
	device->close();
	pushedRects.clear();
	// Logical (10, 10)-(20, 20) at scale 2 becomes physical (20, 20)-(40, 40): one rectangle, and
	// of the white drawn before, only that square reaches the surface, so pixels at 19 and at 40
	// keep the black of paint.
	device->update(UxRect(10, 10, 20, 20));
	ASSERT_EQ(1u, pushedRects.size());
	EXPECT_EQ(UxRect(20, 20, 40, 40), pushedRects[0]);
	const Uint32 white = sdlValue(surface, UxColor(255, 255, 255));
	EXPECT_EQ(white, surfacePixel(surface, 20, 20));
	EXPECT_EQ(white, surfacePixel(surface, 39, 39));
	EXPECT_NE(white, surfacePixel(surface, 19, 20));
	EXPECT_NE(white, surfacePixel(surface, 40, 39));
	EXPECT_NE(white, surfacePixel(surface, 39, 40));
}

TEST_F(DisplayDeviceTest, UpdatesAreCutToTheScreen)
{
	make(320, 240, 2, 16, UxDisplayDevice::ORIENTATION_ROTATE90CW);
	paint({});
	pushedRects.clear();
	device->update(UxRect(-40, -30, -10, -5));  // a dialog dragged off the screen
	device->update(UxRect(330, 0, 400, 10));
	// Both rectangles lie wholly outside the 320 x 240 logical screen, so neither pushes anything.
	EXPECT_TRUE(pushedRects.empty());
	device->update(UxRect(300, 230, 400, 300));
	ASSERT_EQ(1u, pushedRects.size());
	// Logical 300..319 x 230..239 at scale 2, clockwise: columns
	// 480 - 480 .. 480 - 460, rows 600..639.
	EXPECT_EQ(UxRect(0, 600, 20, 640), pushedRects[0]);

	pushedRects.clear();
	// Neither updates while paused nor an update while disabled push anything, and open refuses
	// while disabled; only the update after enable(true) pushes.
	device->pauseUpdate(true);
	device->update(UxRect(0, 0, 10, 10));
	device->update();
	device->pauseUpdate(false);
	device->enable(false);
	device->update();
	EXPECT_EQ(nullptr, device->open());
	device->enable(true);
	EXPECT_TRUE(pushedRects.empty());
	device->update();
	EXPECT_EQ(1u, pushedRects.size());
}

TEST_F(DisplayDeviceTest, ScaleBelowOneCountsAsOne)
{
	// A scale of 0 counts as 1, so the surface is the plain 64 wide and no own buffer is used.
	make(64, 48, 0, 32);
	EXPECT_EQ(1, device->getScaleFactor());
	EXPECT_EQ(64, surface->w);
	EXPECT_FALSE(device->usesOwnBuffer());
}

TEST_F(DisplayDeviceTest, ScaleAboveWhatSDLCanHoldIsLimited)
{
	// A hand-edited configuration may ask for any factor: the scaled sides
	// stay within SDL's 16-bit rectangle sizes (no overflow), and a mode the
	// display refuses falls back to the plain default size.
	uxSDLVideo.setVideoMode = onlyDefaultSize;
	// Turned clockwise, 320 x 240 becomes 240 x 320, and the largest factor that keeps 320 times
	// it within 65535 is 204 (320 x 204 = 65280, 320 x 205 = 65600); that mode is refused, so the
	// device falls back to 320 x 240 at scale 1.
	make(320, 240, 7000000, 32, UxDisplayDevice::ORIENTATION_ROTATE90CW);
	EXPECT_EQ(240 * 204, lastFailedWidth);
	EXPECT_EQ(320 * 204, lastFailedHeight);
	EXPECT_EQ(UxSize(320, 240), device->getSize());
	EXPECT_EQ(1, device->getScaleFactor());
}

TEST_F(DisplayDeviceTest, DefaultSizeRetryGivesAPlainDevice)
{
	uxSDLVideo.setVideoMode = onlyDefaultSize;
	// 200 x 100 at scale 2 turned is refused once; the retry at 320 x 240 succeeds and the device
	// drops the rotation and scale with it, so it draws straight into the surface.
	make(200, 100, 2, 32, UxDisplayDevice::ORIENTATION_ROTATE90CCW);
	EXPECT_EQ(1, failedModeCalls);
	EXPECT_EQ(UxSize(320, 240), device->getSize());
	EXPECT_EQ(1, device->getScaleFactor());
	EXPECT_EQ(UxDisplayDevice::ORIENTATION_NORMAL, device->getOrientation());
	EXPECT_FALSE(device->usesOwnBuffer());
	EXPECT_EQ(320, device->getPhysicalWidth());
	EXPECT_EQ(240, device->getPhysicalHeight());
	paint({ { UxPoint(319, 239), UxColor(0, 255, 0) } });
	EXPECT_EQ(sdlValue(surface, UxColor(0, 255, 0)), surfacePixel(surface, 319, 239));
}

TEST_F(DisplayDeviceTest, DesktopDepthIsAtLeastSixteen)
{
	// The dummy driver's desktop has 8 bits; asking for -1 gives the desktop's depth, which the
	// device raises to 16.
	ASSERT_EQ(8, SDL_GetVideoInfo()->vfmt->BitsPerPixel) << "the dummy driver's desktop";
	make(64, 48, 1, -1);
	EXPECT_EQ(16, device->getBitsPerPixel());
	EXPECT_EQ(16, surface->format->BitsPerPixel);
}

TEST_F(DisplayDeviceTest, FatalModesExitWithStatusTwo)
{
	// Depth 8 is refused before any mode is set. With noMode both the asked size and the
	// default-size retry fail, and the messages, in that order, go to the output before the
	// process exits with 2.
	EXPECT_EXIT(make(64, 48, 1, 8), ::testing::ExitedWithCode(2),
	            "Unsupported color depth \\(8\\), try either 16, 24 or 32");
	uxSDLVideo.setVideoMode = noMode;
	EXPECT_EXIT(make(64, 48, 1, 16), ::testing::ExitedWithCode(2),
	            "Couldn't set display mode: no video at all\nRetrying with default size...\n"
	            "Couldn't set display mode: no video at all\nGiving up.\nCould not set video mode: no video at all");
}

TEST_F(DisplayDeviceTest, OpenHandsTheGraphicsOutOnce)
{
	make(64, 48, 2, 24);
	UxGraphicsAbstract* g = device->open();
	ASSERT_NE(nullptr, g);
	EXPECT_FALSE(g->isLockable());
	// Only one caller at a time gets the graphics: a second open returns null until close, update
	// pushes nothing meanwhile, and the next open returns the same object.
	EXPECT_EQ(nullptr, device->open());
	device->update();
	EXPECT_TRUE(pushedRects.empty()) << "nothing is pushed while the graphics are out";
	device->close();
	EXPECT_EQ(g, device->open());
	device->close();
}

TEST_F(DisplayDeviceTest, CursorsTitleFullScreenAndShutDown)
{
	make(64, 48, 1, 16);
	SDL_Cursor* standard = SDL_GetCursor();
	device->setMouseCursor(MouseCursorTypeWait);
	EXPECT_NE(standard, SDL_GetCursor());
	EXPECT_EQ(MouseCursorTypeWait, device->getCurrentActiveMouseCursor());
	SDL_Cursor* wait = SDL_GetCursor();
	device->setMouseCursor(MouseCursorTypeHand);
	EXPECT_NE(wait, SDL_GetCursor());
	// Leaving the wait state sets the standard cursor back.
	device->signalWaitState(false, UxColor());
	EXPECT_EQ(standard, SDL_GetCursor());
	// An unknown cursor type 9 shows the standard cursor but is still what the device reports as
	// active.
	device->setMouseCursor((MouseCursorTypes)9);
	EXPECT_EQ(standard, SDL_GetCursor());
	EXPECT_EQ(9, (int)device->getCurrentActiveMouseCursor());

	device->setTitle("Song - QuibbTracker");
	char* title = nullptr;
	char* icon = nullptr;
	SDL_WM_GetCaption(&title, &icon);
	EXPECT_STREQ("Song - QuibbTracker", title);
	// The icon caption keeps only the part of the title after the separator.
	EXPECT_STREQ("QuibbTracker", icon);

	EXPECT_FALSE(device->goFullScreen(true)) << "the dummy driver has no full screen";
	EXPECT_FALSE(device->isFullScreen());
	EXPECT_TRUE(device->supportsScaling());
	EXPECT_TRUE(device->init());
	EXPECT_EQ(UxSize(-1, -1), device->getDisplayResolution());

	static bool calledWithLock = false;
	// The hook is set from a lambda without captures, so its flag has to be static; shutDown must
	// pass true, saying the caller holds the lock.
	uxPlatformHooks.exitSDLEventLoop = [](bool callerHoldsLock) { calledWithLock = callerHoldsLock; };
	device->shutDown();
	EXPECT_TRUE(calledWithLock);
}

TEST_F(DisplayDeviceTest, SwappedRedAndBlueExchangeTheModeShifts)
{
	// Each pass makes a new device over a fresh mode; red at 255 must land in the mode's red
	// field, or in its blue field when swapped.
	for (bool swapped : { false, true })
	{
		make(64, 48, 1, 32, UxDisplayDevice::ORIENTATION_NORMAL, swapped);
		paint({ { UxPoint(3, 3), UxColor(255, 0, 0) } });
		const SDL_PixelFormat* format = surface->format;
		EXPECT_EQ(255u << (swapped ? format->Bshift : format->Rshift), surfacePixel(surface, 3, 3)) << swapped;
	}
}

TEST_F(DisplayDeviceTest, SetSizeKeepsSurfaceBufferAndGraphicsTogether)
{
	make(320, 240, 2, 16, UxDisplayDevice::ORIENTATION_ROTATE90CCW);
	// 100 x 80 at scale 2 turned anticlockwise needs a 160 x 200 surface; the buffer and graphics
	// follow, so logical (99, 79) paints into the new surface and the graphics are 100 wide.
	device->setSize(UxSize(100, 80));
	EXPECT_EQ(UxSize(100, 80), device->getSize());
	EXPECT_EQ(160, surface->w);
	EXPECT_EQ(200, surface->h);
	paint({ { UxPoint(99, 79), UxColor(255, 255, 255) } });
	UxPoint at = physicalOf(UxDisplayDevice::ORIENTATION_ROTATE90CCW, surface, 99 * 2, 79 * 2);
	EXPECT_EQ(sdlValue(surface, UxColor(255, 255, 255)), surfacePixel(surface, at.x, at.y));
	UxGraphicsAbstract* g = device->open();
	EXPECT_EQ(100, g->getWidth());
	device->close();

	// Only the current 160 x 200 mode is accepted, so asking for 50 x 50 (a 100 x 100 mode) fails;
	// the device keeps its old size and physical width, and paint still works on them.
	uxSDLVideo.setVideoMode = [](int width, int height, int bpp, Uint32 flags) -> SDL_Surface* {
		return width == 160 && height == 200 ? SDL_SetVideoMode(width, height, bpp, flags) : nullptr;
	};
	device->setSize(UxSize(50, 50));
	EXPECT_EQ(UxSize(100, 80), device->getSize()) << "the old mode is kept";
	EXPECT_EQ(160, device->getPhysicalWidth());
	paint({});
}

TEST(GraphicsPacking, MatchesSDLOnSurfacesOfBothComponentOrders)
{
	const struct
	{
		int bpp;
		Uint32 rmask, gmask, bmask;
	} formats[] = {
		{ 24, 0xFF0000, 0x00FF00, 0x0000FF }, { 24, 0x0000FF, 0x00FF00, 0xFF0000 },
		{ 32, 0xFF0000, 0x00FF00, 0x0000FF }, { 32, 0x0000FF, 0x00FF00, 0xFF0000 },
		{ 32, 0xFF000000, 0x00FF0000, 0x0000FF00 },
	};
	const UxColor colors[] = { UxColor(255, 0, 0), UxColor(1, 2, 3), UxColor(0, 128, 255) };
	for (const auto& f : formats)
	{
		// The masks fix the shifts SDL puts in the surface's format, and the generic graphics are
		// given the same shifts; the last format is 32 bits with its low byte unused.
		SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 1, f.bpp, f.rmask, f.gmask, f.bmask, 0);
		ASSERT_NE(nullptr, target);
		std::unique_ptr<UxGraphicsFrameBuffer> g;
		if (f.bpp == 24)
		{
			auto* graphics = new UxGraphics_24bpp_generic(4, 1, target->pitch, target->pixels);
			graphics->setComponentBitpositions(target->format->Rshift, target->format->Gshift, target->format->Bshift);
			g.reset(graphics);
		}
		else
		{
			auto* graphics = new UxGraphics_32bpp_generic(4, 1, target->pitch, target->pixels);
			graphics->setComponentBitpositions(target->format->Rshift, target->format->Gshift, target->format->Bshift);
			g.reset(graphics);
		}
		for (int i = 0; i < 3; i++)
		{
			g->setPixel(i, 0, colors[i]);
			// Each written pixel must hold exactly the value sdlValue gives for that surface and
			// colour.
			EXPECT_EQ(sdlValue(target, colors[i]), surfacePixel(target, i, 0)) << f.bpp << " " << std::hex << f.rmask;
		}
		SDL_FreeSurface(target);
	}

	// 16 bits as 5-6-5 with red at the top: UxGraphics_16BIT is given no shifts and must still
	// match this layout.
	SDL_Surface* rgb565 = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 1, 16, 0xF800, 0x07E0, 0x001F, 0);
	UxGraphics_16BIT g16(4, 1, rgb565->pitch, rgb565->pixels);
	for (int i = 0; i < 3; i++)
	{
		g16.setPixel(i, 0, colors[i]);
		EXPECT_EQ(sdlValue(rgb565, colors[i]), surfacePixel(rgb565, i, 0));
	}
	SDL_FreeSurface(rgb565);
}

namespace
{
	// A screen over the real frame-buffer device: controls half and wholly
	// off the logical screen paint and push without touching memory outside
	// the surface (the sanitizer build watches).
	class ScreenOverDeviceTest : public DisplayDeviceTest,
	                             public ::testing::WithParamInterface<UxDisplayDevice::Orientations>
	{
	};

	TEST_P(ScreenOverDeviceTest, ControlsOffTheScreenPaintAndPushSafely)
	{
		make(320, 240, 2, 16, GetParam());
		ASSERT_TRUE(device->init());
		UxScreen screen(device.get(), nullptr);
		// Logical x1, y1, x2, y2: the first crosses the bottom-right corner and the second the
		// top-left one, the last two lie wholly outside 320 x 240.
		const UxRect places[] = {UxRect(300, 230, 340, 250), UxRect(-20, -10, 10, 10), UxRect(400, 300, 440, 320),
		                         UxRect(-50, 100, -10, 120)};
		std::vector<UxButton*> buttons;
		for (const UxRect& place : places)
		{
			UxButton* button = new UxButton(1, &screen, nullptr, UxPoint(place.x1, place.y1),
			                                UxSize(place.width(), place.height()));
			button->setText("Off");
			screen.addControl(button);
			buttons.push_back(button);
		}
		screen.setShowDragHilite(true);
		pushedRects.clear();
		for (UxButton* button : buttons)
			screen.paintControl(button);
		for (const UxRect& rect : pushedRects)
		{
			// Pushed rectangles are physical, so they must fit the surface, 640 x 480 or 480 x 640
			// when turned.
			EXPECT_GE(rect.x1, 0);
			EXPECT_GE(rect.y1, 0);
			EXPECT_LE(rect.x2, surface->w);
			EXPECT_LE(rect.y2, surface->h);
		}
		EXPECT_EQ(2u, pushedRects.size()) << "only the two buttons that reach the screen are pushed";
	}

	// A dialog dragged until only 8 pixels of it are left on the screen,
	// with a list box in it being edited: the cursor blinks on the timer,
	// each blink repainting the list where it is half off the screen.
	TEST_P(ScreenOverDeviceTest, EditingDialogAtTheEdgeBlinksWithinTheSurface)
	{
		make(320, 240, 2, 16, GetParam());
		ASSERT_TRUE(device->init());
		UxScreen screen(device.get(), nullptr);
		UxDialogBase dialog(&screen, nullptr, 1, "Name", "Type a name");
		UxMessageBoxContainer* frame = dialog.getMessageBoxContainer();
		const UxPoint at = frame->getLocation();
		UxListBox* list = new UxListBox(5, &screen, &dialog, UxPoint(at.x + 5, at.y + 40), UxSize(280, 12), true, true,
		                                false, false);
		list->addItem("a name long enough to reach the right end of the list");
		list->setSingleClickEdit(true);
		frame->addControl(list);
		dialog.show(true);
		// Pointer events come in physical pixels: the screen divides by 2.
		auto event = [&](EEventDescriptor id, ux_int32 x, ux_int32 y) { return UxEvent(id, UxPoint(2 * x, 2 * y)); };
		// The first press and release, 45 into the frame, starts editing the list; the press 4
		// below the frame's top is dragged 385 logical pixels left (from 100 to -285), after which
		// only 8 pixels of the frame are left on the screen.
		UxEvent events[] = { event(EventLeftButtonDown, at.x + 20, at.y + 45),
			                 event(EventLeftButtonUp, at.x + 20, at.y + 45),
			                 event(EventLeftButtonDown, at.x + 100, at.y + 4),
			                 event(EventLeftButtonDrag, at.x - 150, at.y + 4),
			                 event(EventLeftButtonDrag, at.x - 285, at.y + 4),
			                 event(EventLeftButtonUp, at.x - 285, at.y + 4) };
		for (UxEvent& event : events)
			screen.raiseEvent(&event);
		ASSERT_TRUE(list->isEditing());
		list->placeCursorAtEnd();
		ASSERT_EQ(8 - frame->getSize().width, frame->getLocation().x);

		pushedRects.clear();
		std::vector<bool> shown;
		// Samples whether the cursor shows after each tick over two blink periods, then counts the
		// changes between neighbouring samples.
		for (int tick = 0; tick < 2 * UxListBox::BLINK_PERIOD; tick++)
		{
			UxEvent timer(EventTimerTick);
			screen.raiseEvent(&timer);
			shown.push_back(list->isCursorShown());
		}
		int changes = 0;
		for (size_t i = 1; i < shown.size(); i++)
			changes += shown[i] != shown[i - 1];
		EXPECT_EQ(4, changes) << "on for half of every blink period, off for the other half";
		// Blinking must push something, and each push must stay inside the surface though the
		// dialog is almost all off the screen.
		EXPECT_FALSE(pushedRects.empty());
		for (const UxRect& rect : pushedRects)
		{
			EXPECT_GE(rect.x1, 0);
			EXPECT_GE(rect.y1, 0);
			EXPECT_LE(rect.x2, surface->w);
			EXPECT_LE(rect.y2, surface->h);
		}
	}

	INSTANTIATE_TEST_SUITE_P(Orientations, ScreenOverDeviceTest,
	                         ::testing::Values(UxDisplayDevice::ORIENTATION_NORMAL,
	                                           UxDisplayDevice::ORIENTATION_ROTATE90CW));
}
