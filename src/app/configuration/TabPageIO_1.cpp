/*
 * Builds the audio output page: driver and resampler buttons, the buffer slider with its text, the
 * power-of-two box, the mixer volume slider with its percentage, the amplification choice and the
 * ramping box. update fills them from the settings database. The two buttons only open the
 * screen's dialogs. Every other control writes its key and asks for a page refresh, so the texts
 * are always redrawn from what was stored.
 */
#include "app/configuration/TabPageIO_1.h"

#include "app/configuration/SectionSettings.h"
#include "app/settings/SettingsKeys.h"
#include "app/settings/TrackerSettingsDatabase.h"
#include "editing/PlayerMaster.h"
#include "ui/UxCheckBox.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"

#include <cstdio>
#include <cstring>

namespace
{
	// Slider positions 0 to 511; handleControl stores position p as (p + 1) * BUFFER_STEP.
	constexpr ux_uint32 BUFFER_POSITIONS = 511;
	// Volume 256 is shown as 100%.
	constexpr ux_uint32 FULL_VOLUME = 256;
	// Texts this short are padded on the left to the longer width.
	constexpr size_t BUFFER_TEXT_PADDED = 8;
	constexpr int BUFFER_TEXT_WIDTH = 9;
}

void TabPageIO_1::init(UxScreen* uxScreen)
{
	MainScreenBuilder build = beginPage(uxScreen);
	const ux_uint32 tinyButton = MainScreenBuilder::STANDARD | MainScreenBuilder::TINY;
	build.label(0, UxPoint(4, 4), "Driver:");
	build.button(BUTTON_DRIVER, UxPoint(64, 3), UxSize(90, 11), "Select Driver\xef", tinyButton);
	build.label(0, UxPoint(4, 17), "Buffer:");
	// Placeholder text, replaced on the first update.
	build.value(STATICTEXT_BUFFER, UxPoint(60, 17), "000ms(xx)");
	slider(build, SLIDER_BUFFER, UxPoint(4, 27), 151, BUFFER_POSITIONS, BAR_EIGHTH);
	build.label(STATICTEXT_FORCE_POWER_OF_TWO, UxPoint(4, 40), "Force 2^n sizes:");
	checkBox(build, CHECKBOX_FORCE_POWER_OF_TWO, UxPoint(144, 39));
	build.label(0, UxPoint(4, 52), "Mixervol:");
	build.value(STATICTEXT_MIXER_VOLUME, UxPoint(76, 52), "100%");
	slider(build, SLIDER_MIXER_VOLUME, UxPoint(4, 62), 151, FULL_VOLUME, BAR_EIGHTH);
	build.label(0, UxPoint(4, 77), "Amp:");
	// The chosen index, 0 to 2, is stored under MIXERSHIFT.
	radioGroup(build, RADIOGROUP_AMPLIFY, UxPoint(42, 74), UxSize(120, 16), {"25%", "50%", "100%"}, true)
		->setHorizontal(true);
	build.label(0, UxPoint(4, 91), "Resampling:");
	build.button(BUTTON_RESAMPLER, UxPoint(96, 89), UxSize(58, 11), "Select\xef", tinyButton);
	build.label(0, UxPoint(4, 103), "Volume ramping:");
	checkBox(build, CHECKBOX_RAMPING, UxPoint(144, 102));
}

UxString TabPageIO_1::bufferText(ux_int32 size, bool forcePowerOfTwo, ux_int32 rate)
{
	// With the box ticked, the text shows the size rounded to a power of two, even though the
	// stored size stays as set.
	const ux_int32 shown = forcePowerOfTwo ? PlayerMaster::roundToNearestPowerOfTwo(size) : size;
	const float ms = PlayerMaster::convertBufferSizeToMillis((unsigned)rate, (unsigned)shown);
	// c is whole milliseconds and t is tenths; s and s1 are seconds and tenths of a second; k and
	// k1 are thousands and hundreds of the size.
	const int c = (int)ms, t = (int)(ms * 10.0f) % 10;
	const int s = c / 1000, s1 = (c / 100) % 10;
	const int k = shown / 1000, k1 = (shown / 100) % 10;
	char text[64];
	// At 11.6 ms with size 512, the text is "11.6ms(512)". At 46.4 ms with size 2048, it is
	// "46.4ms(2.0k)". At 1500 ms with size 4096, it is "1.5s(4.0k)".
	if (shown < 1000 && c < 1000)
		std::snprintf(text, sizeof(text), "%i.%ims(%i)", c, t, shown);
	else if (shown < 1000)
		std::snprintf(text, sizeof(text), "%i.%is(%i)", s, s1, shown);
	else if (c < 100)
		std::snprintf(text, sizeof(text), "%i.%ims(%i.%ik)", c, t, k, k1);
	else if (c < 1000)
		std::snprintf(text, sizeof(text), "%ims(%i.%ik)", c, k, k1);
	else
		std::snprintf(text, sizeof(text), "%i.%is(%i.%ik)", s, s1, k, k1);
	// Only texts of 8 characters or fewer are padded: "1.5s(64)" becomes " 1.5s(64)".
	return std::strlen(text) > BUFFER_TEXT_PADDED ? UxString(text) : padded(text, BUFFER_TEXT_WIDTH);
}

void TabPageIO_1::update(UxScreen*, TrackerSettingsDatabase* database, ModuleEditor&)
{
	const ux_int32 force = valueOf(*database, SettingsKeys::FORCEPOWEROFTWOBUFFERSIZE);
	const ux_int32 size = valueOf(*database, SettingsKeys::BUFFERSIZE);
	find<UxStaticText>(STATICTEXT_BUFFER)
		->setText(bufferText(size, force != 0, valueOf(*database, SettingsKeys::MIXERFREQ)));
	// From the stored size: a forced power of two leaves the slider as set.
	showSliderValue(*find<UxSlider>(SLIDER_BUFFER), (size >> 5) - 1);
	find<UxCheckBox>(CHECKBOX_FORCE_POWER_OF_TWO)->checkIt(force != 0);
	const ux_int32 volume = valueOf(*database, SettingsKeys::MIXERVOLUME);
	// Integer percentage: volume 200 gives 78, shown as " 78%".
	find<UxStaticText>(STATICTEXT_MIXER_VOLUME)->setText(percentText(volume * 100 / (ux_int32)FULL_VOLUME));
	showSliderValue(*find<UxSlider>(SLIDER_MIXER_VOLUME), volume);
	find<UxRadioGroup>(RADIOGROUP_AMPLIFY)->setChoice(valueOf(*database, SettingsKeys::MIXERSHIFT));
	find<UxCheckBox>(CHECKBOX_RAMPING)->checkIt(valueOf(*database, SettingsKeys::RAMPING) != 0);
}

TabPage::Outcome TabPageIO_1::handleControl(UxControl& control, const UxEvent& event)
{
	const EEventDescriptor kind = event.getID();
	switch (control.getID())
	{
		case BUTTON_DRIVER:
			if (kind == EventAction)
				screen.showSelectDriverMessageBox();
			// Opening a dialog changes no setting, so no refresh is asked.
			return NoRefresh;
		case BUTTON_RESAMPLER:
			if (kind == EventAction)
				screen.showResamplerMessageBox();
			return NoRefresh;
		case SLIDER_BUFFER:
			if (kind != EventValueEdited)
				return NoRefresh;
			// Position 0 stores one step, never zero. The raw size is stored even when powers of
			// two are forced.
			store(SettingsKeys::BUFFERSIZE, ((ux_int32)static_cast<UxSlider&>(control).getCurrentValue() + 1) * BUFFER_STEP);
			return RefreshPages;
		case SLIDER_MIXER_VOLUME:
			if (kind != EventValueEdited)
				return NoRefresh;
			store(SettingsKeys::MIXERVOLUME, (ux_int32)static_cast<UxSlider&>(control).getCurrentValue());
			return RefreshPages;
		case RADIOGROUP_AMPLIFY:
			if (kind != EventSelectionMade)
				return NoRefresh;
			store(SettingsKeys::MIXERSHIFT, event.getInt());
			return RefreshPages;
		default:
			// The two check boxes go through the table; any other control returns NotOnPage.
			return storeCheckBox(control, kind, {{CHECKBOX_FORCE_POWER_OF_TWO, SettingsKeys::FORCEPOWEROFTWOBUFFERSIZE},
			                                      {CHECKBOX_RAMPING, SettingsKeys::RAMPING}});
	}
}
