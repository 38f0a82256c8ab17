// The envelope view page: at (2, 64), 224 x 59 in the theme's border, over
// the points (0, 64), (10, 200), (25, 256), (40, 160), (60, 96) and
// (90, 32) with sustain on point 2 and the loop from point 3 to point 5.
// After each button release (the wheel's included) it prints
//   RELEASE <n> SCALE <s> SELECTED <i> MENU <0|1> DIALOG <0|1> POINTS x,y...
#include "app/xvfb/ViewPage.h"

#include "app/settings/TrackerConfig.h"
#include "app/views/EnvelopeEditorControl.h"
#include "app/dialogs/DialogWithValues.h"
#include "editing/EnvelopeEditor.h"
#include "support/formats/SongBuilder.h"

#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/sdl/UxDisplayDeviceFB.h"
#include "ui/support/AnsweringListener.h"
#include "ui/support/SDLEventRouter.h"

#include <SDL.h>

#include <cstdio>

namespace
{
void printState(int releases, const EnvelopeEditorControl& view, const UxScreen& screen)
{
	const DialogWithValues* dialog = view.getToolDialog();
	const bool dialogOpen = dialog && screen.getModalControl() == dialog->getMessageBoxContainer();
	printf("RELEASE %d SCALE %d SELECTED %d MENU %d DIALOG %d POINTS", releases, (int)view.getScale(),
	       (int)view.getEnvelopeEditor()->selectedPoint, screen.getNumContextMenus() > 0 ? 1 : 0,
	       dialogOpen ? 1 : 0);
	const TEnvelope* envelope = view.getEnvelope();
	for (int i = 0; i < envelope->pointCount; i++)
		printf(" %d,%d", (int)envelope->points[i].x, (int)envelope->points[i].y);
	printf("\n");
	fflush(stdout);
}
}

void runEnvelopePage(UxDisplayDeviceFB& device, UxScreen& screen)
{
	SongBuilder song;
	const qb_uword number = song.addEnvelope(XModule::EnvelopeVolume,
	                                         {{0, 64}, {10, 200}, {25, 256}, {40, 160}, {60, 96}, {90, 32}},
	                                         TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN | TEnvelope::TYPE_LOOP, 2,
	                                         3, 5);
	EnvelopeEditor editor;
	AnsweringListener owner;
	EnvelopeEditorControl* view =
		new EnvelopeEditorControl(3006, &screen, &owner, UxPoint(2, 64), UxSize(224, 59), true);
	view->setBorderColor(TrackerConfig::colorThemeMain);
	screen.addControl(view);
	view->attachEnvelopeEditor(&editor);
	editor.attachEnvelope(song.module().getEnvelope(XModule::EnvelopeVolume, number), &song.module());
	screen.paint();
	announcePage(device, false);
	int releases = 0;
	SDL_Event event;
	while (SDL_WaitEvent(&event) && event.type != SDL_QUIT)
	{
		for (UxEvent translated : SDLEventRouter::translate(event, &device))
			screen.raiseEvent(&translated);
		if (event.type == SDL_MOUSEBUTTONUP)
			printState(++releases, *view, screen);
	}
	// The view goes (its container deletes it) before its owner and its
	// editor.
	screen.removeControl(view);
}
