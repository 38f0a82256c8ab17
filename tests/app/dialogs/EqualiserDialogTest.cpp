// The equaliser question on a screen in memory: the frame of ten and of
// three bands with their sliders, labels and scale, the band values the
// sliders give and take, and "Reset".
#include "app/dialogs/DialogEQ.h"
#include "app/support/DialogStage.h"
#include "ui/DialogResponder.h"
#include "ui/UxButton.h"
#include "ui/UxFont.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxSlider.h"
#include "base/UxUIConfig.h"
#include "ui/support/Golden.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr ux_int32 RESET = DialogEQ::BUTTON_RESET;
constexpr ux_int32 FIRST_SLIDER = DialogEQ::SLIDER_FIRST_BAND;

class Answers : public DialogResponder
{
public:
	std::vector<std::string> actions;

	ux_int32 ActionOkay(UxObject*) override
	{
		actions.push_back("Okay");
		return 0;
	}
	ux_int32 ActionCancel(UxObject*) override
	{
		actions.push_back("Cancel");
		return 0;
	}
};

struct Stage : DialogStage
{
	Answers answers;
	std::unique_ptr<DialogEQ> dialog;

	explicit Stage(DialogEQ::EQNumBands bands) :
		dialog(new DialogEQ(&stage.screen, &answers, UxDialogBase::SYSTEM_DIALOG_ID, bands))
	{
	}

	UxSlider* slider(ux_int32 band) const { return static_cast<UxSlider*>(control(*dialog, FIRST_SLIDER + band)); }

	// The band's bar taken by the pointer and dropped far above or below
	// the slider.
	void drag(ux_int32 band, bool up)
	{
		const UxControl* bar = slider(band)->getBar();
		const UxPoint from(bar->getLocation().x + bar->getSize().width / 2,
		                   bar->getLocation().y + bar->getSize().height / 2);
		const UxPoint to(from.x, up ? 0 : 239);
		stage.raise({ UxEvent(EventLeftButtonDown, from), UxEvent(EventLeftButtonDrag, to),
		              UxEvent(EventLeftButtonUp, to) });
	}

	std::vector<float> bands() const
	{
		std::vector<float> values;
		for (ux_uint32 band = 0; band < dialog->getNumBands(); band++)
			values.push_back(dialog->getBandParam(band));
		return values;
	}

	::testing::AssertionResult tinyText(ux_int32 x, ux_int32 y, const std::string& text) const
	{
		return textAt(stage.device, x, y, UxFont::getFont(UxFont::FONT_TINY), text,
		              UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText));
	}
};

ux_int32 tinyWidth(const std::string& text)
{
	return (ux_int32)UxFont::getFont(UxFont::FONT_TINY)->getStrWidth(text.c_str());
}
}

// Ten bands at 320x240: the frame at (10, 5), the message line at y 33,
// the sliders 106 long from y 59, 25 apart from x 60; the scale from
// y 71 every 9.5 pixels; "Reset" at y 97 + 59 + 22. The picture (looked
// at before it was stored) shows a curve over the bands.
TEST(DialogEQ, TenBandFrameWithItsLabelsAndScale)
{
	Stage s(DialogEQ::EQNumBands10);
	const DialogEQ& dialog = *s.dialog;
	EXPECT_EQ(10u, dialog.getNumBands());
	const UxMessageBoxContainer* frame = dialog.getMessageBoxContainer();
	EXPECT_EQ(UxPoint(10, 5), frame->getLocation());
	EXPECT_EQ(UxSize(300, 230), frame->getSize());
	std::vector<ControlPlace> places = {
		{ 1, 160 - 72, 33, 145, 9, "10 Band Equalizer\xef" },
		{ RESET, 10 + 147 - 19, 59 + 97 + 22, 50, 14, "Reset" },
		{ UxDialogBase::MESSAGEBOX_BUTTON_YES, 95, 5 + 230 - 26, 60, 11, "Ok" },
		{ UxDialogBase::MESSAGEBOX_BUTTON_CANCEL, 165, 5 + 230 - 26, 60, 11, "Cancel" },
	};
	for (ux_int32 band = 0; band < 10; band++)
		places.push_back({ FIRST_SLIDER + band, 60 + 25 * band, 59, s.slider(band)->getSize().width, 106, "" });
	expectPlaces(s, dialog, places);
	for (ux_int32 band = 0; band < 10; band++)
	{
		EXPECT_EQ(240u, s.slider(band)->getMaxValue());
		EXPECT_EQ(8192, s.slider(band)->getBarSize());
		EXPECT_EQ(32768, s.slider(band)->getBarPosition());
	}

	const float curve[] = { 1.0f, 0.9f, 0.75f, 0.6f, 0.5f, 0.5f, 0.4f, 0.25f, 0.1f, 0.0f };
	for (ux_uint32 band = 0; band < 10; band++)
		s.dialog->setBandParam(band, curve[band]);
	s.dialog->show(true);
	const char* const labels[] = { "31", "62", "125", "250", "500", "1k", "2k", "4k", "8k", "16k" };
	for (ux_int32 band = 0; band < 10; band++)
		EXPECT_TRUE(s.tinyText(60 + 25 * band - tinyWidth(labels[band]) / 2 + 5, 51, labels[band])) << labels[band];
	const char* const scale[] = { "+12 dB", "+9 dB", "+6 dB", "+3 dB", "0 dB", "-3 dB", "-6 dB", "-9 dB", "-12 dB" };
	const ux_int32 scaleY[] = { 71, 80, 90, 99, 109, 118, 128, 137, 147 };
	for (int i = 0; i < 9; i++)
		EXPECT_TRUE(s.tinyText(10 + 12 + tinyWidth("+12 dB") - tinyWidth(scale[i]), scaleY[i], scale[i])) << scale[i];
	EXPECT_TRUE(matchesGolden("dialog-equaliser-ten-bands", area(s.stage.device.snapshot(), 10, 5, 300, 230)));
}

TEST(DialogEQ, ThreeBandFrame)
{
	Stage s(DialogEQ::EQNumBands3);
	EXPECT_EQ(3u, s.dialog->getNumBands());
	EXPECT_EQ(nullptr, s.control(*s.dialog, FIRST_SLIDER + 3));
	for (ux_int32 band = 0; band < 3; band++)
		EXPECT_EQ(UxPoint(60 + 114 * band, 59), s.slider(band)->getLocation()) << band;
	EXPECT_EQ("3 Band Equalizer\xef", textOf(s.control(*s.dialog, 1)));
	s.dialog->show(true);
	const char* const labels[] = { "80", "2k", "12k" };
	for (ux_int32 band = 0; band < 3; band++)
		EXPECT_TRUE(s.tinyText(60 + 114 * band - tinyWidth(labels[band]) / 2 + 5, 51, labels[band])) << labels[band];
}

// A new dialog is flat; a bar dragged to the top is +12 dB (1), to the
// bottom -12 dB (0). Values set are truncated to slider steps of 1/240;
// bands the dialog does not have read 0 and take nothing.
TEST(DialogEQ, BandValuesFromTheSliders)
{
	Stage s(DialogEQ::EQNumBands10);
	s.dialog->show(true);
	EXPECT_EQ(std::vector<float>(10, 0.5f), s.bands());
	s.drag(0, true);
	s.drag(9, false);
	EXPECT_EQ(1.0f, s.dialog->getBandParam(0));
	EXPECT_EQ(0.0f, s.dialog->getBandParam(9));
	EXPECT_EQ(0.5f, s.dialog->getBandParam(5));
	EXPECT_EQ(0.0f, s.dialog->getBandParam(10));

	struct Case
	{
		float set;
		ux_uint32 value;
	};
	// A value outside 0..1 ends at the slider's ends.
	const Case cases[] = { { 0.25f, 180 }, { 0.999f, 0 }, { 0.001f, 239 }, { 1.5f, 0 }, { -0.5f, 240 } };
	for (const Case& c : cases)
	{
		s.dialog->setBandParam(3, c.set);
		EXPECT_EQ(c.value, s.slider(3)->getCurrentValue()) << c.set;
		EXPECT_EQ((ux_int32)((float)c.value / 240.0f * 65536.0f), s.slider(3)->getBarPosition()) << c.set;
		EXPECT_EQ(1.0f - (float)c.value / 240.0f, s.dialog->getBandParam(3)) << c.set;
	}

	Stage three(DialogEQ::EQNumBands3);
	three.dialog->setBandParam(3, 0.0f);
	three.dialog->setBandParam(2, 0.0f);
	EXPECT_EQ((std::vector<float>{ 0.5f, 0.5f, 0.0f }), three.bands());
}

// "Reset" centres every band and repaints; the dialog stays open and its
// responder hears nothing.
TEST(DialogEQ, ResetCentresEveryBandAndStaysOpen)
{
	Stage s(DialogEQ::EQNumBands10);
	for (ux_uint32 band = 0; band < 10; band++)
		s.dialog->setBandParam(band, band % 2 ? 0.0f : 1.0f);
	s.dialog->show(true);
	s.stage.device.clearPushed();
	s.click(*s.dialog, RESET);
	EXPECT_EQ(std::vector<float>(10, 0.5f), s.bands());
	for (ux_int32 band = 0; band < 10; band++)
		EXPECT_EQ(32768, s.slider(band)->getBarPosition());
	EXPECT_TRUE(s.isOpen(*s.dialog));
	EXPECT_TRUE(s.answers.actions.empty());
	const UxRect frame = s.dialog->getMessageBoxContainer()->getBounds();
	bool framePushed = false;
	for (const UxRect& pushed : s.stage.device.pushed())
		framePushed = framePushed || (pushed.x1 <= frame.x1 && pushed.y1 <= frame.y1 && pushed.x2 >= frame.x2 &&
		                              pushed.y2 >= frame.y2);
	EXPECT_TRUE(framePushed) << "the whole frame repainted";
	s.click(*s.dialog, UxDialogBase::MESSAGEBOX_BUTTON_YES);
	EXPECT_EQ(std::vector<std::string>{ "Okay" }, s.answers.actions);
	EXPECT_FALSE(s.isOpen(*s.dialog));
}
