// The instrument panel's edits saved by the XM writer and read back by
// libxmp: the sample's volume, panning, finetune and relative note, the
// instrument's fadeout and auto-vibrato and a point added to the panning
// envelope read as the panel's fields show them.
#include "app/support/TrackerFixture.h"

#include "peer/PeerView.h"
#include "peer/XMPPeer.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionInstruments.h"
#include "editing/EnvelopeEditor.h"
#include "editing/ModuleEditor.h"
#include "ui/UxContainer.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
	typedef SectionInstruments S;

	// Looks the id up in each container of the panel's outer container in turn and stops at the
	// first hit, so the id must belong to one of them.
	UxControl& child(SectionInstruments& panel, ux_int32 id)
	{
		UxControl* found = nullptr;
		const UxSimpleVector<UxControl>& containers = panel.getOuterContainer()->getControls();
		for (ux_int32 i = 0; i < containers.size() && !found; i++)
			found = static_cast<UxContainer*>(containers.get(i))->getControlByID(id);
		return *found;
	}

	std::string shown(SectionInstruments& panel, ux_int32 id)
	{
		return static_cast<UxStaticText&>(child(panel, id)).getText().getStrBuffer();
	}

	// Reads the shown text as hexadecimal, so "2A" gives 42; strtol stops at the first character
	// that is not a hex digit.
	int shownHex(SectionInstruments& panel, ux_int32 id)
	{
		return (int)std::strtol(shown(panel, id).c_str(), nullptr, 16);
	}

	// The new value is set on the slider and then sent to the panel as a value-edited event, so
	// the panel applies it through its own handler rather than by a direct write to the sample.
	void slide(SectionInstruments& panel, ux_int32 id, ux_uint32 value)
	{
		UxSlider& slider = static_cast<UxSlider&>(child(panel, id));
		slider.setCurrentValue(value);
		UxEvent moved(EventValueEdited);
		panel.handleEvent(&slider, &moved);
	}
}

TEST(InstrumentPanelPeer, TheSavedFieldsReadBackInLibxmpAsThePanelShowsThem)
{
	TempDirectory directory;
	const std::string source = directory.file("source.xm");
	TempDirectory::writeFile(source, XMBuilder::bytes(XMFixtures::twoInstruments()));
	TrackerFixture app(320, 240, source);
	SectionInstruments& panel = *app.tracker().getSectionInstruments();
	app.press(MainScreenIDs::BUTTON_INSTRUMENT_EDITOR);
	slide(panel, S::SLIDER_VOLUME, 0x2A);
	slide(panel, S::SLIDER_PANNING, 0x31);
	// The finetune slider takes 128 plus 77; the saved finetune is checked only against the
	// panel's own text, not against this number.
	slide(panel, S::SLIDER_FINETUNE, 128 + 77);
	// One octave up and one note down; the panel then shows B-5, and libxmp reads a relative note
	// of 23.
	app.press(&child(panel, S::BUTTON_OCTAVE_UP));
	app.press(&child(panel, S::BUTTON_NOTE_DOWN));
	slide(panel, S::SLIDER_FADEOUT, 0x2C0);
	slide(panel, S::SLIDER_VIBRATO_RATE, 0x19);
	slide(panel, S::SLIDER_VIBRATO_DEPTH, 9);
	slide(panel, S::SLIDER_VIBRATO_SWEEP, 0x44);
	// Choice 2 of the vibrato-type radio group, which libxmp reads back as vibrato type 2.
	UxEvent rampDown = UxEvent::withInt(EventSelectionMade, 2);
	panel.handleEvent(&child(panel, S::RADIOGROUP_VIBRATO_TYPE), &rampDown);
	app.press(&child(panel, S::BUTTON_ENVELOPE_PANNING));
	// With point 0 selected, the added point lands between the first two points, so the checks
	// expect it strictly between ticks 0 and 30.
	app.tracker().getEnvelopeEditor()->selectedPoint = 0;
	app.press(&child(panel, S::BUTTON_ENVELOPE_ADD));

	const std::string saved = directory.file("saved.xm");
	ASSERT_TRUE(app.tracker().getModuleEditor()->saveSong(saved.c_str()));
	PeerView peer;
	ASSERT_TRUE(XMPPeer::read(readFileBytes(saved), peer));
	ASSERT_EQ(2u, peer.instruments.size());
	const PeerView::Instrument& lead = peer.instruments[0];
	ASSERT_EQ(1u, lead.samples.size());
	// Each expectation compares libxmp's value with the panel's displayed text rather than with
	// the slider input, so what the panel shows and what the file holds must agree.
	EXPECT_EQ(shownHex(panel, S::STATICTEXT_VOLUME), lead.samples[0].volume);
	EXPECT_EQ(shownHex(panel, S::STATICTEXT_PANNING), lead.samples[0].panning);
	EXPECT_EQ(std::atoi(shown(panel, S::STATICTEXT_FINETUNE).c_str()), lead.samples[0].finetune);
	EXPECT_EQ("B-5", shown(panel, S::STATICTEXT_RELATIVE_NOTE));
	EXPECT_EQ(23, lead.samples[0].relativeNote);
	// libxmp keeps the file's fadeout, which is the panel's doubled.
	EXPECT_EQ(shownHex(panel, S::STATICTEXT_FADEOUT) * 2, lead.fadeout);
	EXPECT_EQ(shownHex(panel, S::STATICTEXT_VIBRATO_RATE), lead.vibratoRate);
	EXPECT_EQ(shownHex(panel, S::STATICTEXT_VIBRATO_SWEEP), lead.vibratoSweep);
	EXPECT_EQ(2, lead.vibratoType);
	// libxmp counts the depth in quarters: the file's times four.
	EXPECT_EQ(shownHex(panel, S::STATICTEXT_VIBRATO_DEPTH) * 4, lead.vibratoDepth);
	// The panning envelope's two points with one added between them.
	ASSERT_EQ(3u, lead.panningEnvelope.points.size());
	EXPECT_EQ(std::make_pair(0, 32), lead.panningEnvelope.points[0]);
	EXPECT_EQ(std::make_pair(30, 0), lead.panningEnvelope.points[2]);
	EXPECT_LT(0, lead.panningEnvelope.points[1].first);
	EXPECT_GT(30, lead.panningEnvelope.points[1].first);
}
