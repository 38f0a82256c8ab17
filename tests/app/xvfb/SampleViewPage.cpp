// The sample view page: where the sample panel puts the view, at (2, 58),
// 316 x 88 in the theme's border, over 1248 16-bit values (a square wave of
// period 208) looped forward from 208 for 208 values, in a document as the
// program has one. After each button release (the wheel's included) it
// prints
//   RELEASE <n> SELECTION <a>,<b> LOOP <start>,<length> LENGTH <n>
//     SCALE <samples a pixel> OFFSET <first column> MENU <0|1> DIALOG <0|1>
// and after each key release "KEY <n> ", so that a script knows its keys
// were taken.
#include "app/xvfb/ViewPage.h"

#include "app/settings/TrackerConfig.h"
#include "app/views/SampleEditorControl.h"
#include "editing/ModuleEditor.h"
#include "editing/SampleEditor.h"
#include "support/formats/SampleTesting.h"

#include "quibbplay/model/XModule.h"
#include "ui/UxDialogBase.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/sdl/UxDisplayDeviceFB.h"
#include "ui/support/AnsweringListener.h"
#include "ui/support/SDLEventRouter.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

namespace
{
void printState(int releases, const SampleEditorControl& view, const UxScreen& screen)
{
	const SampleEditor& editor = *view.getSampleEditor();
	const UxDialogBase* dialog = view.getToolDialog();
	const bool dialogOpen = dialog && screen.getModalControl() == dialog->getMessageBoxContainer();
	printf("RELEASE %d SELECTION %d,%d LOOP %u,%u LENGTH %u SCALE %g OFFSET %d MENU %d DIALOG %d\n", releases,
	       (int)editor.selectionStart, (int)editor.selectionEnd, (unsigned)editor.getRepeatStart(),
	       (unsigned)editor.getRepeatLength(), (unsigned)editor.getSample()->length, (double)view.getScale(),
	       (int)view.getScrollOffset(), screen.getNumContextMenus() > 0 ? 1 : 0, dialogOpen ? 1 : 0);
	fflush(stdout);
}

void putSample(ModuleEditor& document)
{
	XModule& song = *document.getModule();
	const qb_sint32 index = document.getInstrumentInfo(0)->usedSamples[0];
	std::vector<qb_sint32> values;
	for (qb_sint32 i = 0; i < 1248; i++)
		values.push_back(i % 208 < 104 ? 24000 : -24000);
	fillSample(song, index, values, true);
	TXMSample& sample = song.samples[index];
	sample.type |= TXMSample::TYPE_LOOP_FORWARD;
	sample.loopStart = 208;
	sample.loopLength = 208;
	song.postProcessSamples();
	document.reloadSample(0, 0);
}
}

void runSamplePage(UxDisplayDeviceFB& device, UxScreen& screen)
{
	// Typed characters come with the keys, as in the program.
	SDL_EnableUNICODE(1);
	ModuleEditor document;
	AnsweringListener owner;
	SampleEditorControl* view =
		new SampleEditorControl(10002, &screen, &owner, UxPoint(2, 58), UxSize(316, 88), true);
	view->setBorderColor(TrackerConfig::colorThemeMain);
	screen.addControl(view);
	view->attachSampleEditor(document.getSampleEditor());
	putSample(document);
	screen.paint();
	announcePage(device, false);
	int releases = 0, keys = 0;
	SDL_Event event;
	while (SDL_WaitEvent(&event) && event.type != SDL_QUIT)
	{
		for (UxEvent translated : SDLEventRouter::translate(event, &device))
			screen.raiseEvent(&translated);
		if (event.type == SDL_MOUSEBUTTONUP)
			printState(++releases, *view, screen);
		else if (event.type == SDL_KEYUP)
		{
			printf("KEY %d \n", ++keys);
			fflush(stdout);
		}
	}
	// The view goes (its container deletes it) before the document.
	screen.removeControl(view);
}
