// The panning dialog on its own, with a listener that records what it is
// told: the frame and the two columns of sliders, the presets' events in
// channel order, one event a slider step, a channel beyond the count
// ignored, Okay and Cancel as single events, an odd channel count.
#include "app/support/TrackerFixture.h"

#include "app/dialogs/DialogPanning.h"
#include "ui/UxButton.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"
#include "base/VirtualKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	typedef DialogPanning D;

	class Recorder : public EventListenerInterface
	{
	public:
		int handleEvent(UxObject* sender, UxEvent* event) override
		{
			senders.push_back(sender);
			ids.push_back(event->getID());
			channels.push_back(event->getID() == EventValueEdited ? event->getInt() : -1);
			return 0;
		}

		std::vector<UxObject*> senders;
		std::vector<EEventDescriptor> ids;
		std::vector<ux_int32> channels;
	};

	class DialogPanningTest : public ::testing::Test
	{
	protected:
		explicit DialogPanningTest(ux_uint32 channels = 32) :
			dialog(new DialogPanning(&app.screen(), &recorder, channels))
		{
			dialog->show(true);
		}

		UxMessageBoxContainer& frame() { return *dialog->getMessageBoxContainer(); }
		void press(ux_int32 id) { app.press(frame().getControlByID(id)); }
		void click(const UxControl& control)
		{
			const UxPoint at(control.getLocation().x + control.getSize().width / 2,
			                 control.getLocation().y + control.getSize().height / 2);
			for (EEventDescriptor id : {EventLeftButtonDown, EventLeftButtonUp})
			{
				UxEvent event(id, at);
				app.screen().raiseEvent(&event);
			}
		}
		// The texts of the frame's labels and their places, in order.
		std::vector<std::pair<UxPoint, std::string>> labels()
		{
			std::vector<std::pair<UxPoint, std::string>> found;
			const UxSimpleVector<UxControl>& children = frame().getControls();
			for (ux_int32 i = 0; i < children.size(); i++)
			{
				const UxStaticText* text = dynamic_cast<const UxStaticText*>(children.get(i));
				if (text && text->getID() == 0)
					found.push_back({text->getLocation(), text->getText().getStrBuffer()});
			}
			return found;
		}

		TrackerFixture app;
		Recorder recorder;
		std::unique_ptr<DialogPanning> dialog;
	};

	class OddDialogPanningTest : public DialogPanningTest
	{
	protected:
		OddDialogPanningTest() : DialogPanningTest(5) {}
	};
}

// At (160 - 145, 120 - 117): sliders in two columns of 16, a label beside
// each, the presets and the answers along the bottom.
TEST_F(DialogPanningTest, TheFrameHoldsTwoColumnsOfSlidersAndTheButtonRow)
{
	EXPECT_EQ(&frame(), app.screen().getModalControl());
	EXPECT_EQ(D::FRAME_ID, frame().getID());
	EXPECT_EQ(UxRect(15, 3, 15 + 290, 3 + 234), frame().getBounds());
	EXPECT_STREQ("Global Panning", frame().getCaption().getStrBuffer());
	const ux_int32 x = 15, y = 3;
	for (ux_uint32 c = 0; c < 32; c++)
	{
		const UxSlider* slider = dialog->getSlider(c);
		ASSERT_NE(nullptr, slider) << c;
		const ux_int32 column = c < 16 ? 61 : 206;
		EXPECT_EQ(UxPoint(x + column, y + 18 + 12 * (ux_int32)(c % 16)), slider->getLocation()) << c;
		EXPECT_EQ(70, slider->getSize().width) << c;
		EXPECT_EQ(0u, slider->getMinValue());
		EXPECT_EQ(255u, slider->getMaxValue());
		EXPECT_EQ(0x4000, slider->getBarSize());
	}
	const std::vector<std::pair<UxPoint, std::string>> shown = labels();
	ASSERT_EQ(33u, shown.size());
	EXPECT_EQ(std::make_pair(UxPoint(x + 4, y + 18), std::string("Ch:01 L         R")), shown[0]);
	EXPECT_EQ(std::make_pair(UxPoint(x + 4, y + 18 + 12 * 15), std::string("Ch:16 L         R")), shown[15]);
	EXPECT_EQ(std::make_pair(UxPoint(x + 149, y + 18), std::string("Ch:17 L         R")), shown[16]);
	EXPECT_EQ(std::make_pair(UxPoint(x + 7, y + 219), std::string("Predef")), shown[32]);
	const struct
	{
		ux_int32 id;
		ux_int32 left, width;
		const char* text;
	} buttons[] = {
		{D::BUTTON_AMIGA, 57, 32, "Amiga"},    {D::BUTTON_QUIBB, 90, 32, "Quibb"},
		{D::BUTTON_MONO, 123, 32, "Mono"},     {D::MESSAGEBOX_BUTTON_YES, 173, 54, "Okay"},
		{D::MESSAGEBOX_BUTTON_NO, 230, 54, "Cancel"},
	};
	for (const auto& b : buttons)
	{
		const UxButton* button = static_cast<const UxButton*>(frame().getControlByID(b.id));
		ASSERT_NE(nullptr, button) << b.id;
		EXPECT_EQ(UxRect(x + b.left, y + 217, x + b.left + b.width, y + 217 + 11), button->getBounds()) << b.id;
		EXPECT_STREQ(b.text, button->getText().getStrBuffer());
	}
	// The separators, the frame's only controls two pixels thick.
	std::vector<UxRect> separators;
	const UxSimpleVector<UxControl>& children = frame().getControls();
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		const UxSize size = children.get(i)->getSize();
		if (size.width == 2 || size.height == 2)
			separators.push_back(children.get(i)->getBounds());
	}
	EXPECT_EQ(std::vector<UxRect>({UxRect(x + 2, y + 211, x + 2 + 285, y + 213),
	                               UxRect(x + 162, y + 212, x + 164, y + 212 + 18)}),
	          separators);
}

// Channel 0 first, left right right left; the frame is painted once all
// are set.
TEST_F(DialogPanningTest, AmigaSetsAndTellsEveryChannelInOrder)
{
	app.device().clearPushed();
	press(D::BUTTON_AMIGA);
	ASSERT_EQ(32u, recorder.ids.size());
	for (ux_uint32 c = 0; c < 32; c++)
	{
		EXPECT_EQ(EventValueEdited, recorder.ids[c]);
		EXPECT_EQ((ux_int32)c, recorder.channels[c]);
		EXPECT_EQ(dialog.get(), recorder.senders[c]);
		const ux_uint8 expected = c % 4 == 0 || c % 4 == 3 ? 0 : 255;
		EXPECT_EQ(expected, dialog->getPanning(c)) << c;
		EXPECT_EQ(expected, dialog->getSlider(c)->getCurrentValue()) << c;
	}
	EXPECT_FALSE(app.device().pushed().empty());

	const struct
	{
		ux_int32 button;
		ux_uint8 even, odd;
	} presets[] = {{D::BUTTON_QUIBB, 64, 192}, {D::BUTTON_MONO, 128, 128}};
	for (const auto& preset : presets)
	{
		press(preset.button);
		for (ux_uint32 c = 0; c < 32; c++)
			EXPECT_EQ(c % 2 ? preset.odd : preset.even, dialog->getPanning(c)) << preset.button << " " << c;
	}
}

// One step of a slider: one event with its channel. A value set places
// the bar at its fraction of the range; a channel beyond the count is
// ignored.
TEST_F(DialogPanningTest, ASliderStepTellsItsChannelOnceAndSetPanningStaysInRange)
{
	dialog->setPanning(20, 128, false);
	EXPECT_EQ(128u, dialog->getSlider(20)->getCurrentValue());
	EXPECT_EQ((ux_int32)(128.0f / 255.0f * 65536.0f), dialog->getSlider(20)->getBarPosition());
	click(*dialog->getSlider(20)->getSecondButton());
	EXPECT_EQ(std::vector<ux_int32>({20}), recorder.channels);
	EXPECT_EQ(129, dialog->getPanning(20));

	dialog->setPanning(32, 77, true);
	dialog->setPanning(0xFFFFFFFFu, 77, true);
	for (ux_uint32 c = 0; c < 32; c++)
		EXPECT_NE(77, dialog->getPanning(c)) << c;
	EXPECT_EQ(0, dialog->getPanning(32));
	EXPECT_EQ(nullptr, dialog->getSlider(32));
}

// The answers are one event each and close the dialog; presets and
// slider moves before Cancel were told as they came.
TEST_F(DialogPanningTest, OkayAndCancelAreOneEventEach)
{
	press(D::MESSAGEBOX_BUTTON_NO);
	EXPECT_EQ(std::vector<EEventDescriptor>({EventCancel}), recorder.ids);
	EXPECT_EQ(nullptr, app.screen().getModalControl());

	dialog->show(true);
	recorder.ids.clear();
	press(D::MESSAGEBOX_BUTTON_YES);
	EXPECT_EQ(std::vector<EEventDescriptor>({EventConfirm}), recorder.ids);
	EXPECT_EQ(nullptr, app.screen().getModalControl());

	// The message-box keys: Escape takes Cancel, Return Okay.
	for (const auto& key : {std::make_pair(VK_ESCAPE, EventCancel), std::make_pair(VK_RETURN, EventConfirm)})
	{
		dialog->show(true);
		recorder.ids.clear();
		app.key(key.first);
		EXPECT_EQ(std::vector<EEventDescriptor>({key.second}), recorder.ids) << key.first;
		EXPECT_EQ(nullptr, app.screen().getModalControl());
	}
}

// Five channels: two rows of two; the fifth has no slider but a value.
TEST_F(OddDialogPanningTest, TheLastOfAnOddCountHasNoSlider)
{
	for (ux_uint32 c = 0; c < 4; c++)
		EXPECT_NE(nullptr, dialog->getSlider(c)) << c;
	EXPECT_EQ(nullptr, dialog->getSlider(4));
	EXPECT_EQ(nullptr, frame().getControlByID(D::SLIDER_FIRST + 4));
	EXPECT_EQ(UxPoint(15 + 206, 3 + 18 + 12), dialog->getSlider(3)->getLocation());
	dialog->setPanning(4, 200, true);
	EXPECT_EQ(200, dialog->getPanning(4));
	press(D::BUTTON_MONO);
	EXPECT_EQ(std::vector<ux_int32>({0, 1, 2, 3, 4}), recorder.channels);
}
