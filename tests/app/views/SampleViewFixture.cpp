/*
 * Builds a sample editor view on a DialogStage screen, attached to the sample editor of a document
 * it owns, and drives it the way the tests need. show() swaps fresh data into the shown sample and
 * resets the editor, leaving no undo steps and no recorded notices. The input helpers raise events
 * through the stage, with the key modifiers forced for just that one event. choose() first hovers
 * the main-menu entry that opens a sub menu and then clicks the wanted entry. entryPoint computes
 * these click points from a menu's location and entry height. The destructor clears any forced
 * modifier and takes the view off the screen.
 */
#include "SampleViewFixture.h"

#include "support/formats/SampleTesting.h"

#include "base/KeyModifiers.h"
#include "ui/UxContextMenu.h"
#include "ui/UxMenu.h"

SampleViewFixture::SampleViewFixture(ux_int32 bpp, const UxPoint& at, const UxSize& size) : DialogStage(bpp), origin(at)
{
	// The view reports to owner, and notices() later reads back what it sent there.
	view = new SampleEditorControl(VIEW_ID, &stage.screen, &owner, at, size, true);
	stage.screen.addControl(view);
	view->attachSampleEditor(document.getSampleEditor());
}

SampleViewFixture::~SampleViewFixture()
{
	// All three modifiers are cleared, whatever the test forced, so none carries over into the
	// next fixture.
	clearForceKeyModifier(KeyModifierAlt | KeyModifierShift | KeyModifierCtrl);
	// The view goes (its container deletes it) before the document's editor.
	stage.screen.removeControl(view);
}

void SampleViewFixture::show(const std::vector<qb_sint32>& values, bool sixteenBit, qb_ubyte loopKind,
                             qb_uint32 loopStart, qb_uint32 loopLength)
{
	XModule& song = *document.getModule();
	// The shown sample is the first used sample of instrument 0, the same one reloadSample(0, 0)
	// loads into the editor below.
	const qb_sint32 index = document.getInstrumentInfo(0)->usedSamples[0];
	TXMSample& shown = song.samples[index];
	// The old block goes after the new one is made, so that the editor
	// sees another block and takes the sample afresh.
	qb_ubyte* old = shown.data;
	fillSample(song, index, values, sixteenBit);
	if (old)
		song.freeSampleMem(old);
	// Only the bits under TYPE_LOOP_MASK are replaced by loopKind; every other bit of type is
	// kept.
	shown.type = (qb_ubyte)((shown.type & ~TXMSample::TYPE_LOOP_MASK) | loopKind);
	shown.loopStart = loopStart;
	shown.loopLength = loopLength;
	// The data is first prepared as a loaded song's would be. The document then reloads the
	// sample, the editor drops its history and owner forgets earlier notices, in that order.
	song.postProcessSamples();
	document.reloadSample(0, 0);
	editor().reset();
	owner.clear();
}

std::vector<qb_sint32> SampleViewFixture::values()
{
	std::vector<qb_sint32> result;
	// The length and the data are read through the editor on each pass, so a tool that replaced
	// the data or resized the sample is seen.
	for (qb_uint32 i = 0; i < sample().length; i++)
		result.push_back(sample().getSampleValue(i));
	return result;
}

void SampleViewFixture::send(EEventDescriptor id, const UxPoint& point, ux_uint32 modifiers)
{
	// The forced modifiers cover only this event; the clear afterwards resets all three, not just
	// the ones passed.
	setForceKeyModifier(modifiers);
	stage.raise(UxEvent(id, point));
	clearForceKeyModifier(KeyModifierAlt | KeyModifierShift | KeyModifierCtrl);
}

void SampleViewFixture::rightClick(const UxPoint& point)
{
	// A right press and release at the same point, with no modifiers forced.
	stage.raise(UxEvent(EventRightButtonDown, point));
	stage.raise(UxEvent(EventRightButtonUp, point));
}

bool SampleViewFixture::menuOpen() const
{
	return view->contextMenuVisible();
}

UxPoint entryPoint(const UxContextMenu* menu, ux_int32 id)
{
	const UxMenu* entries = menu->getMenu();
	for (ux_int32 i = 0; i < entries->getEntries().size(); i++)
	{
		// Entry i lies 4 + i * height + 4 below the menu's top and 10 in from its left. With a
		// menu at (100, 80) and a height of 12, entry 2 is clicked at (110, 112).
		if (entries->getEntry(i)->id == id)
			return UxPoint(menu->getLocation().x + 10, menu->getLocation().y + 4 + i * entries->getEntryHeight() + 4);
	}
	// An id missing from the menu fails the test but still returns a point, so the caller carries
	// on.
	ADD_FAILURE() << "no entry " << id;
	return UxPoint();
}

void SampleViewFixture::choose(UxContextMenu* menu, ux_int32 id)
{
	// A sub menu only opens while the pointer is over its entry in the main menu. For any menu
	// other than the main one, the pointer first moves onto the main entry whose subMenu it is,
	// using the same point formula as entryPoint.
	if (menu != view->getMainMenu())
	{
		const UxMenu* entries = view->getMainMenu()->getMenu();
		for (ux_int32 i = 0; i < entries->getEntries().size(); i++)
		{
			if (entries->getEntry(i)->subMenu == menu)
			{
				const UxPoint opener(view->getMainMenu()->getLocation().x + 10,
				                     view->getMainMenu()->getLocation().y + 4 + i * entries->getEntryHeight() + 4);
				stage.raise(UxEvent(EventPointerMove, opener));
			}
		}
	}
	const UxPoint point = entryPoint(menu, id);
	stage.raise(UxEvent(EventLeftButtonDown, point));
	stage.raise(UxEvent(EventLeftButtonUp, point));
}

int SampleViewFixture::undoSteps()
{
	int steps = 0;
	// Undoes until undo reports nothing left, so the editor's history is used up by the count.
	while (editor().undo())
		steps++;
	return steps;
}

::testing::AssertionResult SampleViewFixture::hasColor(ux_int32 x, ux_int32 y, const UxColor& color) const
{
	// The raw stored value is compared with the device's packing of the colour, so a colour the
	// device cannot hold exactly still matches. The unpacked pixel is read only for the failure
	// message.
	if (stage.device.rawPixel(x, y) == stage.device.pack(color))
		return ::testing::AssertionSuccess();
	const UxColor found = stage.device.pixel(x, y);
	return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is (" << found.r << ", " << found.g << ", "
	                                     << found.b << "), not (" << color.r << ", " << color.g << ", " << color.b
	                                     << ")";
}
