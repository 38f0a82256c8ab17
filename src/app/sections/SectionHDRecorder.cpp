/*
 * Renders the song from order fromOrder to toOrder through ModuleServices, either into a WAV file
 * or into a chosen instrument's sample, and builds the panel that sets how it is rendered. The
 * settings live in the section's fields and the controls only mirror them: showSettings copies
 * them into the radio groups and checkboxes, handleEvent writes them back through runButton and
 * takeSelection, and update re-derives the range, the volume text and the controls that depend on
 * the mode. Each file render, sample render and Auto estimate builds a fresh Rendering from the
 * fields, so a changed setting applies from the next one on. The name to record to can be set from
 * outside with setCurrentFileName.
 */
#include "app/sections/SectionHDRecorder.h"

#include "app/dialogs/DialogListBox.h"
#include "app/dialogs/TrackerQuestions.h"
#include "app/screen/MainScreenBuilder.h"
#include "app/screen/MainScreenIDs.h"
#include "app/screen/Tracker.h"
#include "app/sections/DialogResponderHDRec.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/ModuleServices.h"
#include "editing/PlayerController.h"
#include "editing/ResamplerHelper.h"
#include "editing/SampleEditor.h"
#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/model/XModule.h"
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxContainer.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScreen.h"
#include "ui/UxSeperator.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
	// 44100 Hz among the selectable rates.
	constexpr ux_int32 DEFAULT_FREQUENCY_CHOICE = 2;
	// mixerShift runs 0 to 2 and the Amplify radio shows LAST_MIXER_SHIFT - mixerShift: shift 0
	// selects "100%", shift 1 "50%" and shift 2 "25%", so the default selects "50%".
	constexpr ux_int32 DEFAULT_MIXER_SHIFT = 1;
	constexpr ux_int32 LAST_MIXER_SHIFT = 2;
	// An index into ResamplerHelper's list, also preselected in the list that openResamplerList
	// opens.
	constexpr ux_int32 DEFAULT_RESAMPLER = 1;

	const UxSize PANEL_SIZE(320, 118);
	const UxSize SIDE_BUTTON(36, 8);
	const UxSize RANGE_BUTTON(12, 9);
	const UxSize TARGET_BUTTON(13, 9);
	constexpr ux_uint32 RADIO_SPACING = 5;
	constexpr ux_int32 SLIDER_LENGTH = 91;
	// A quarter of the track.
	constexpr ux_int32 SLIDER_BAR_SIZE = 16384;
	// The file name is shortened with an ellipsis to this width.
	constexpr ux_int32 FILE_NAME_WIDTH = 184;
	// The text the file name field is built with; updateMode replaces it with the name or
	// NO_FILE_NAME.
	const char* const FILE_NAME_PLACEHOLDER = "123456789012345678901234";
	// Shown while hasNoFileName holds, that is while the name's base is still untitledSong.
	const char* const NO_FILE_NAME = "<None specified>";
	const char* const RECORDING_FAILED = "Recording failed.";
	// The depth of the work sample, matching the 16-bit buffer that exportToBuffer16Bit fills.
	constexpr qb_ubyte SAMPLE_BITS = 16;

	struct Separator
	{
		ux_int32 x, y;
		ux_uint32 length;
		bool horizontal;
	};
	// Offsets from the panel's origin; each entry draws one line of the given length, horizontal
	// or vertical.
	const Separator SEPARATORS[] = {
		{2, 87, 315, true},   {142, 88, 28, false}, {275, 88, 28, false}, {82, 14, 73, false},
		{83, 55, 233, true},  {222, 14, 59, false}, {83, 72, 233, true},
	};

	// The controls only sample mode shows.
	const ux_int32 SAMPLE_MODE_IDS[] = {
		SectionHDRecorder::STATICTEXT_INSTRUMENT, SectionHDRecorder::STATICTEXT_SAMPLE,
		SectionHDRecorder::BUTTON_INSTRUMENT_PLUS, SectionHDRecorder::BUTTON_INSTRUMENT_MINUS,
		SectionHDRecorder::BUTTON_SAMPLE_PLUS, SectionHDRecorder::BUTTON_SAMPLE_MINUS};

	// Appends the font's ellipsis character, marking the buttons that open a dialog ("Select",
	// "As").
	UxString withEllipsis(const char* text)
	{
		UxString result(text);
		result.append((char)UxStaticText::ELLIPSIS);
		return result;
	}

	// Formats one integer into a 32-byte buffer; snprintf cuts longer output. "%02X" of 10 gives
	// "0A".
	UxString printed(const char* format, int value)
	{
		char text[32];
		std::snprintf(text, sizeof(text), format, value);
		return text;
	}
}

// The parameters of one rendering with the arrays they point to, filled
// the same way for every rendering.
class SectionHDRecorder::Rendering
{
public:
	// Copying is deleted because parameters.muting and parameters.panning point into this object's
	// own members; a copy would point into the source.
	Rendering(const SectionHDRecorder& recorder, ux_int32 volume);
	Rendering(const Rendering&) = delete;
	Rendering& operator=(const Rendering&) = delete;

	ModuleServices::WAVWriterParameters parameters;

private:
	std::vector<qb_ubyte> muting;
	qb_ubyte panning[ModuleEditor::MAX_CHANNELS];
};

SectionHDRecorder::Rendering::Rendering(const SectionHDRecorder& recorder, ux_int32 volume)
{
	Tracker& tracker = recorder.tracker;
	const PlayerController& controller = *tracker.getPlayerController();
	const ux_int32 channels = (ux_int32)tracker.getModuleEditor()->getModule()->header.channelCount;
	// Muted channels stay muted only when the recorder allows it.
	muting.assign((size_t)channels, 0);
	// With muting not allowed every channel reads 0; otherwise the first channelCount entries of
	// the tracker's mute array are copied.
	if (recorder.allowMuting)
		muting.assign(tracker.getMuteChannels(), tracker.getMuteChannels() + channels);
	// All MAX_CHANNELS pannings are copied, whatever the song's channel count.
	for (ux_int32 channel = 0; channel < ModuleEditor::MAX_CHANNELS; channel++)
		panning[channel] = controller.getPanning((qb_ubyte)channel);
	parameters.sampleRate = recorder.getSettingsFrequency();
	// The resampler index and the ramping flag together choose the resampler type.
	parameters.resamplerType = ResamplerHelper::getResamplerType((unsigned)recorder.resampler, recorder.ramping);
	parameters.playMode = controller.getPlayMode();
	parameters.mixerShift = recorder.mixerShift;
	parameters.mixerVolume = volume;
	parameters.fromOrder = recorder.fromOrder;
	parameters.toOrder = recorder.toOrder;
	parameters.muting = muting.data();
	parameters.panning = panning;
	parameters.multiTrack = false;
}

// The name starts as untitledSong, so hasNoFileName holds and Record asks for a path until a name
// is set.
SectionHDRecorder::SectionHDRecorder(Tracker& tracker) :
	SectionUpperLeft(tracker, nullptr, new DialogResponderHDRec(*this)),
	recorderMode(RecorderModeToFile),
	fromOrder(0),
	toOrder(0),
	mixerVolume(FULL_MIXER_VOLUME),
	resampler(DEFAULT_RESAMPLER),
	targetInstrument(0),
	targetSample(0),
	frequencyChoice(DEFAULT_FREQUENCY_CHOICE),
	mixerShift(DEFAULT_MIXER_SHIFT),
	ramping(true),
	allowMuting(false),
	currentFileName(TrackerConfig::untitledSong)
{
}

void SectionHDRecorder::init(ux_int32 x, ux_int32 y)
{
	using namespace MainScreenIDs;
	UxScreen* screen = tracker.getScreen();
	MainScreenBuilder build(screen, this);
	UxContainer* container = build.beginContainer(CONTAINER_ID, UxPoint(x, y), PANEL_SIZE);
	// Every position below is relative to the panel's origin x, y.
	const auto at = [x, y](ux_int32 dx, ux_int32 dy) { return UxPoint(x + dx, y + dy); };
	const ux_uint32 tiny = MainScreenBuilder::STANDARD | MainScreenBuilder::TINY;
	// The minus button takes plusID + 1, so each minus ID must directly follow its plus ID.
	const auto plusMinus = [&](ux_int32 plusID, ux_int32 dx, ux_int32 step, ux_int32 dy, const UxSize& size) {
		build.button(plusID, at(dx, dy), size, TrackerConfig::stringButtonPlus);
		build.button(plusID + 1, at(dx + step, dy), size, TrackerConfig::stringButtonMinus);
	};
	const auto radioGroup = [&](ux_int32 id, ux_int32 dx, ux_int32 dy, const UxSize& size) {
		UxRadioGroup* group = build.add(new UxRadioGroup(id, screen, this, at(dx, dy), size, RADIO_SPACING));
		group->setColor(&TrackerConfig::colorThemeMain);
		return group;
	};

	build.add(new UxStaticText(0, screen, nullptr, at(2, 2), "HD Recorder", true, true));
	// The editors' buttons are the main screen's.
	build.button(BUTTON_SAMPLE_EDITOR, at(280, 90), SIDE_BUTTON, "Smp.Ed.", tiny)->setListener(&tracker);
	build.button(BUTTON_INSTRUMENT_EDITOR, at(280, 99), SIDE_BUTTON, "Ins.Ed.", tiny)->setListener(&tracker);
	build.button(BUTTON_EXIT, at(280, 108), SIDE_BUTTON, "Exit", tiny);

	build.label(0, at(4, 18), "Output:");
	UxRadioGroup* frequencies = radioGroup(RADIOGROUP_FREQUENCY, 2, 28, UxSize(88, 56));
	// One item per mix frequency in TrackerConfig's order, so a radio index is a frequencyChoice.
	for (ux_int32 choice = 0; choice < TrackerConfig::numMixFrequencies; choice++)
		frequencies->addItem(printed("%i Hz", TrackerConfig::mixFrequencies[choice]));
	build.label(0, at(4, 91), "Amplify:");
	UxRadioGroup* amplify = radioGroup(RADIOGROUP_AMPLIFY, 2, 100, UxSize(180, 20));
	amplify->setHorizontal(true);
	// The order 25, 50, 100 is what LAST_MIXER_SHIFT - index turns into a shift.
	for (const char* item : {"25%", "50%", "100%"})
		amplify->addItem(item);

	build.label(0, at(146, 91), "Mixer Volume:");
	build.value(STATICTEXT_MIXER_VOLUME, at(146, 105), "100%");
	UxSlider* slider = build.add(new UxSlider(SLIDER_MIXER_VOLUME, screen, this, at(182, 104), SLIDER_LENGTH, true));
	// The slider's value is mixerVolume itself, from 0 to FULL_MIXER_VOLUME.
	slider->setMaxValue(FULL_MIXER_VOLUME);
	slider->setBarSize(SLIDER_BAR_SIZE, false);
	build.button(BUTTON_AUTO, at(251, 91), UxSize(21, 9), "Auto", tiny);

	build.label(0, at(88, 18), "Quality:");
	build.label(0, at(88, 31), "Resampler:");
	build.button(BUTTON_RESAMPLER, at(172, 29), UxSize(46, 11), withEllipsis("Select"), tiny);
	build.label(0, at(88, 43), "Volume ramping:");
	build.add(new UxCheckBox(CHECKBOX_RAMPING, screen, this, at(208, 42), true));
	build.label(0, at(88, 60), "Allow muting:");
	build.add(new UxCheckBox(CHECKBOX_ALLOW_MUTING, screen, this, at(208, 59), false));

	build.label(0, at(228, 18), "Range:");
	build.label(0, at(228, 31), "From");
	build.value(STATICTEXT_FROM, at(268, 31), "xx");
	plusMinus(BUTTON_FROM_PLUS, 287, 13, 30, RANGE_BUTTON);
	build.label(0, at(228, 43), "To");
	build.value(STATICTEXT_TO, at(268, 43), "xx");
	plusMinus(BUTTON_TO_PLUS, 287, 13, 42, RANGE_BUTTON);
	build.button(BUTTON_RECORD, at(228, 58), UxSize(52, 12), "Record");
	build.button(BUTTON_RECORD_AS, at(281, 58), UxSize(34, 12), withEllipsis("As"));

	// Reads like a label: no frame, the panel's face.
	build.button(BUTTON_MODE, at(85, 75), UxSize(42, 11), "File:",
	             MainScreenBuilder::CLICK | MainScreenBuilder::REPAINT | MainScreenBuilder::THEMED);
	UxStaticText* fileName = build.add(new UxStaticText(STATICTEXT_FILE, screen, nullptr, at(132, 77),
	                                                    FILE_NAME_PLACEHOLDER, false, false, true));
	// The width is fixed so that long names are shortened instead of widening the text.
	fileName->setExtent(UxSize(FILE_NAME_WIDTH, fileName->getSize().height));
	// The instrument and sample texts sit where the file name is; updateMode shows only one of the
	// two sets.
	build.value(STATICTEXT_INSTRUMENT, at(134, 77), "Ins:xx");
	plusMinus(BUTTON_INSTRUMENT_PLUS, 191, 14, 76, TARGET_BUTTON);
	build.value(STATICTEXT_SAMPLE, at(228, 77), "Smp:xx");
	plusMinus(BUTTON_SAMPLE_PLUS, 285, 14, 76, TARGET_BUTTON);

	for (const Separator& line : SEPARATORS)
		build.add(new UxSeperator(0, screen, at(line.x, line.y), line.length, *container->getColor(), line.horizontal));

	screen->addControl(container);
	sectionContainer = container;
	// The panel is marked built and shows the stored settings, then starts hidden.
	initialised = true;
	showSettings();
	showSection(false);
}

UxContainer& SectionHDRecorder::panel() const
{
	QB_ASSERT(sectionContainer != nullptr);
	return *static_cast<UxContainer*>(sectionContainer);
}

UxControl& SectionHDRecorder::control(ux_int32 id) const
{
	UxControl* found = panel().getControlByID(id);
	QB_ASSERT(found != nullptr);
	return *found;
}

void SectionHDRecorder::showSettings()
{
	if (!sectionContainer)
		return;
	static_cast<UxRadioGroup&>(control(RADIOGROUP_FREQUENCY)).setChoice(frequencyChoice);
	// The inverse of takeSelection's mapping: shift 2 selects index 0, "25%".
	static_cast<UxRadioGroup&>(control(RADIOGROUP_AMPLIFY)).setChoice(LAST_MIXER_SHIFT - mixerShift);
	static_cast<UxCheckBox&>(control(CHECKBOX_RAMPING)).checkIt(ramping);
	static_cast<UxCheckBox&>(control(CHECKBOX_ALLOW_MUTING)).checkIt(allowMuting);
}

// ----- Settings.

ux_int32 SectionHDRecorder::getSettingsFrequency() const
{
	return TrackerConfig::mixFrequencies[frequencyChoice];
}

void SectionHDRecorder::setSettingsFrequency(ux_int32 rate)
{
	// A rate that is not in the list leaves the choice as it was; a rate listed twice takes the
	// later choice.
	for (ux_int32 choice = 0; choice < TrackerConfig::numMixFrequencies; choice++)
	{
		if (TrackerConfig::mixFrequencies[choice] == rate)
			frequencyChoice = choice;
	}
	showSettings();
}

void SectionHDRecorder::setSettingsMixerShift(ux_int32 shift)
{
	// A shift outside 0 to 2 is ignored, but the controls are still refreshed.
	if (shift >= 0 && shift <= LAST_MIXER_SHIFT)
		mixerShift = shift;
	showSettings();
}

void SectionHDRecorder::setSettingsRamping(bool on)
{
	ramping = on;
	showSettings();
}

void SectionHDRecorder::setSettingsAllowMuting(bool on)
{
	allowMuting = on;
	showSettings();
}

// ----- Range, targets and name.

void SectionHDRecorder::adjustOrders()
{
	fromOrder = 0;
	// The range is reset to the whole song, first order to last.
	toOrder = (ux_int32)tracker.getModuleEditor()->getModule()->header.orderCount - 1;
	if (sectionContainer)
		update(false);
}

void SectionHDRecorder::notifyInstrumentSelect(ux_int32 instrument)
{
	// The instrument comes 1-based and is stored 0-based; updateMode adds 1 again to show it.
	targetInstrument = instrument - 1;
	if (sectionContainer && sectionContainer->isVisible())
		update(true);
}

void SectionHDRecorder::notifySampleSelect(ux_int32 slot)
{
	targetSample = slot;
	if (sectionContainer && sectionContainer->isVisible())
		update(true);
}

// Without an instrument there is nothing to limit by: the targets stay 0.
void SectionHDRecorder::validate()
{
	const ux_int32 instruments = (ux_int32)tracker.getModuleEditor()->getModule()->header.instrumentCount;
	if (instruments <= 0)
	{
		targetInstrument = targetSample = 0;
		return;
	}
	// Clamped into 0 to instruments-1: with 5 instruments 7 becomes 4 and -1 becomes 0. An
	// instrument with no used samples gives min(x, -1) and then 0.
	targetInstrument = std::max(std::min(targetInstrument, instruments - 1), 0);
	const ModuleEditor::TEditorInstrument* entry = tracker.getModuleEditor()->getInstrumentInfo(targetInstrument);
	const ux_int32 slots = entry ? entry->numUsedSamples : 0;
	targetSample = std::max(std::min(targetSample, slots - 1), 0);
}

void SectionHDRecorder::setCurrentFileName(const UxString& name)
{
	currentFileName = name;
	if (sectionContainer)
		update(false);
}

void SectionHDRecorder::resetCurrentFileName()
{
	setCurrentFileName(TrackerConfig::untitledSong);
}

// Only the name itself is compared: a directory in front of "Untitled"
// makes it a name.
bool SectionHDRecorder::hasNoFileName() const
{
	UxString base, extension;
	ModuleServices::splitExtension(currentFileName, base, extension);
	return base == TrackerConfig::untitledSong;
}

// ----- Showing.

void SectionHDRecorder::update(bool repaint)
{
	QB_ASSERT(sectionContainer != nullptr);
	// Each part re-derives its texts from the fields before one paint of the panel.
	updateRange();
	updateMixerVolume();
	updateMode();
	paintPanel(repaint);
}

void SectionHDRecorder::updateRange()
{
	const ux_int32 orders = (ux_int32)tracker.getModuleEditor()->getModule()->header.orderCount;
	fromOrder = std::max(fromOrder, 0);
	// With 10 orders and fromOrder 3, toOrder 1 becomes 3 and toOrder 20 becomes 9.
	toOrder = std::min(std::max(toOrder, fromOrder), orders - 1);
	static_cast<UxStaticText&>(control(STATICTEXT_FROM)).setText(printed("%02X", fromOrder));
	static_cast<UxStaticText&>(control(STATICTEXT_TO)).setText(printed("%02X", toOrder));
}

void SectionHDRecorder::updateMixerVolume()
{
	static_cast<UxStaticText&>(control(STATICTEXT_MIXER_VOLUME))
		.setText(printed("%3i%%", mixerVolume * 100 / FULL_MIXER_VOLUME));
	static_cast<UxSlider&>(control(SLIDER_MIXER_VOLUME)).setCurrentValue((ux_uint32)mixerVolume);
}

void SectionHDRecorder::updateMode()
{
	const bool toSample = recorderMode == RecorderModeToSample;
	if (toSample)
	{
		// The plus and minus buttons move the targets without bounds, so validate pulls them back
		// here: a sample target taken from 0 to -1 shows as 0.
		validate();
		static_cast<UxStaticText&>(control(STATICTEXT_INSTRUMENT)).setText(printed("Ins:%x", targetInstrument + 1));
		static_cast<UxStaticText&>(control(STATICTEXT_SAMPLE)).setText(printed("Smp:%x", targetSample));
	}
	else
	{
		static_cast<UxStaticText&>(control(STATICTEXT_FILE))
			.setText(hasNoFileName() ? UxString(NO_FILE_NAME) : UxString(Tracker::fileNameOf(currentFileName.getStrBuffer())));
	}
	static_cast<UxButton&>(control(BUTTON_MODE)).setText(toSample ? "Samp:" : "File:");
	// Record As is unclickable in sample mode, and runButton ignores it there too.
	static_cast<UxButton&>(control(BUTTON_RECORD_AS)).setClickable(!toSample);
	control(STATICTEXT_FILE).show(!toSample);
	for (ux_int32 id : SAMPLE_MODE_IDS)
		control(id).show(toSample);
}

// ----- Events.

int SectionHDRecorder::handleEvent(UxObject* sender, UxEvent* event)
{
	if (!sender)
		return 0;
	const ux_int32 id = static_cast<UxControl*>(sender)->getID();
	switch (event->getID())
	{
		case EventAction:
		case EventActionRepeat:
			// runButton returns false for unknown IDs and for repeats of one-shot buttons; Exit
			// has hidden the panel and Resampler opened a dialog, so neither repaints it.
			if (runButton(id, event->getID() == EventActionRepeat) && id != BUTTON_EXIT && id != BUTTON_RESAMPLER)
				update(true);
			break;
		case EventSelectionMade:
			takeSelection(id, event->getInt(0));
			break;
		case EventValueEdited:
			if (id == SLIDER_MIXER_VOLUME)
			{
				// The slider's value is taken directly; the text follows through update.
				mixerVolume = (ux_int32)static_cast<UxSlider*>(sender)->getCurrentValue();
				update(true);
			}
			break;
		default:
			break;
	}
	return 0;
}

// The radio groups write the settings they show.
void SectionHDRecorder::takeSelection(ux_int32 id, ux_int32 index)
{
	// An index outside its radio's range is ignored.
	if (id == RADIOGROUP_FREQUENCY && index >= 0 && index < TrackerConfig::numMixFrequencies)
		frequencyChoice = index;
	else if (id == RADIOGROUP_AMPLIFY && index >= 0 && index <= LAST_MIXER_SHIFT)
		mixerShift = LAST_MIXER_SHIFT - index;
}

bool SectionHDRecorder::runButton(ux_int32 id, bool repeat)
{
	const ux_int32 lastOrder = (ux_int32)tracker.getModuleEditor()->getModule()->header.orderCount - 1;
	switch (id)
	{
		case BUTTON_EXIT:
			// Exit acts only on the first event of a press, not on its repeats.
			if (!repeat)
				show(false);
			return !repeat;
		case BUTTON_RESAMPLER: openResamplerList(); return true;
		case BUTTON_FROM_PLUS:
			// From never passes To, To never drops below From nor passes the last order, so a held
			// button stops at the ends.
			if (fromOrder < toOrder)
				fromOrder++;
			return true;
		case BUTTON_FROM_MINUS:
			if (fromOrder > 0)
				fromOrder--;
			return true;
		case BUTTON_TO_PLUS:
			if (toOrder < lastOrder)
				toOrder++;
			return true;
		case BUTTON_TO_MINUS:
			if (toOrder > fromOrder)
				toOrder--;
			return true;
		case BUTTON_MODE:
			recorderMode = recorderMode == RecorderModeToFile ? RecorderModeToSample : RecorderModeToFile;
			return true;
		// Targets move without bounds here; validate clamps them when the mode is shown or a
		// sample is rendered.
		case BUTTON_INSTRUMENT_PLUS: targetInstrument++; return true;
		case BUTTON_INSTRUMENT_MINUS: targetInstrument--; return true;
		case BUTTON_SAMPLE_PLUS: targetSample++; return true;
		case BUTTON_SAMPLE_MINUS: targetSample--; return true;
		case CHECKBOX_RAMPING:
			// The checkbox has already changed its state when this runs, so its state is read back
			// into the field.
			ramping = static_cast<UxCheckBox&>(control(id)).isChecked();
			return true;
		case CHECKBOX_ALLOW_MUTING:
			allowMuting = static_cast<UxCheckBox&>(control(id)).isChecked();
			return true;
		default:
			break;
	}
	// The rest act once per click.
	if (repeat)
		return false;
	switch (id)
	{
		case BUTTON_RECORD: record(); return true;
		case BUTTON_RECORD_AS:
			// In sample mode Record As does nothing, though it still counts as handled.
			if (recorderMode == RecorderModeToFile)
				exportWAVAs(currentFileName);
			return true;
		case BUTTON_AUTO: setAutoMixerVolume(); return true;
		default: return false;
	}
}

void SectionHDRecorder::openResamplerList()
{
	DialogListBox* list =
		new DialogListBox(tracker.getScreen(), getResponder(), DIALOG_RESAMPLER, "Select Resampler", true);
	UxListBox& names = *list->getListBox();
	for (unsigned i = 0; i < ResamplerHelper::getNumResamplers(); i++)
		names.addItem(ResamplerHelper::getResamplerName(i, false));
	// The current resampler is preselected; the choice comes back through the responder.
	names.setSelectedIndex(resampler, false);
	showOwnDialog(list);
}

// ----- Rendering.

void SectionHDRecorder::record()
{
	// Sample mode records into the target sample; with no name set the save panel opens on the
	// song's own full name; otherwise the current name is written without asking.
	if (recorderMode == RecorderModeToSample)
		exportWAVAsSample();
	else if (hasNoFileName())
		exportWAVAs(tracker.getModuleEditor()->getModuleFileNameFull(ModuleEditor::ModSaveTypeDefault));
	else
		exportWAVAsFileName(currentFileName);
}

// The proposal: the name with ".wav" in place of its extension, without
// its directory, in a panel that opens in the name's directory.
void SectionHDRecorder::exportWAVAs(const UxString& name)
{
	// With the internal disk browser the tracker's WAV save is used and the name passed in is not.
	if (tracker.getUseInternalDiskBrowser())
	{
		tracker.saveType(FileTypeSongWAV);
		return;
	}
	UxString base, extension;
	ModuleServices::splitExtension(name, base, extension);
	base.append(".wav");
	const UxString path = tracker.getQuestions().askSavePath(*tracker.getScreen(), "Export Song to WAV",
	                                                         Tracker::folderOf(base),
	                                                         Tracker::fileNameOf(base.getStrBuffer()), "wav",
	                                                         "Uncompressed WAV");
	// An empty path means the panel was cancelled, and nothing is rendered or renamed.
	if (!path.length())
		return;
	// The chosen path becomes the current name first, so the next Record writes there without
	// asking.
	setCurrentFileName(path);
	exportWAVAsFileName(path);
}

ux_int32 SectionHDRecorder::exportWAVAsFileName(const UxString& path)
{
	Rendering rendering(*this, mixerVolume);
	tracker.signalWaitState(true);
	const ux_int32 frames = tracker.getModuleEditor()->getModuleServices()->exportToWAV(path, rendering.parameters);
	tracker.signalWaitState(false);
	// A frame count of zero or less is treated as a failure.
	if (frames <= 0)
	{
		tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, RECORDING_FAILED, Tracker::MessageBox_OK);
		return frames;
	}
	// Frames divided by the output rate, cut to whole seconds: 2,646,000 frames at 44100 Hz give
	// 60 seconds, shown as "1:00".
	const int seconds = (int)((double)frames / (double)rendering.parameters.sampleRate);
	char text[64];
	std::snprintf(text, sizeof(text), "%i:%02i successfully recorded", seconds / 60, seconds % 60);
	tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, text, Tracker::MessageBox_OK);
	return frames;
}

// Mono, each frame (left + right) >> 1, at the output rate as the
// sample's C-4 rate; the sample editor goes back to the sample it had.
bool SectionHDRecorder::exportWAVAsSample()
{
	ModuleEditor& document = *tracker.getModuleEditor();
	ModuleServices& services = *document.getModuleServices();
	UxScreen& screen = *tracker.getScreen();
	bool recorded = false;
	// A song without instruments has no sample to record into, so it goes straight to the failure
	// notice.
	if (document.getModule()->header.instrumentCount > 0)
	{
		Rendering rendering(*this, mixerVolume);
		tracker.signalWaitState(true);
		// The length is estimated before the target is validated and the sample editor is
		// switched; a length of zero or less creates no work sample and ends in failure.
		const ux_int32 length = services.estimateWaveLengthInSamples(rendering.parameters);
		validate();
		// The editor's current instrument and sample are saved so that they can be reloaded
		// afterwards, whether or not the render succeeded.
		const int instrument = document.currentInstrumentIndex, sample = document.currentSampleIndex;
		// Screen updates are paused while the editor switches to the target sample and back, then
		// the screen is repainted once.
		screen.pauseUpdate(true);
		document.reloadSample(targetInstrument, targetSample);
		SampleEditor& editor = *document.getSampleEditor();
		const std::unique_ptr<SampleEditor::WorkSample> work(
			length > 0 ? editor.createWorkSample((qb_uint32)length, SAMPLE_BITS, (qb_uint32)rendering.parameters.sampleRate)
			           : nullptr);
		// A render that ran out of memory leaves the sample as it was.
		if (work && services.exportToBuffer16Bit(rendering.parameters, reinterpret_cast<qb_sword*>(work->data),
		                                         (unsigned)length, true) >= 0)
			recorded = editor.pasteOther(*work);
		// Restored on success and failure alike.
		document.reloadSample(instrument, sample);
		screen.pauseUpdate(false);
		screen.paint(true, false);
		tracker.signalWaitState(false);
	}
	if (!recorded)
		tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, RECORDING_FAILED, Tracker::MessageBox_OK);
	return recorded;
}

void SectionHDRecorder::setAutoMixerVolume()
{
	// The estimate is made at full volume and its result replaces mixerVolume; handleEvent's
	// update then shows the new value.
	Rendering rendering(*this, FULL_MIXER_VOLUME);
	tracker.signalWaitState(true);
	mixerVolume = tracker.getModuleEditor()->getModuleServices()->estimateMixerVolume(rendering.parameters);
	tracker.signalWaitState(false);
}
