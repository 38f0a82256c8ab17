/*
 * Runs the optimize panel: a set of check boxes whose states live in two bit words, flags[0] and
 * flags[1], rather than in the controls. takeBox copies a box into its bit on each action,
 * showFlags copies the bits back onto the boxes, and the get and set flag methods let the settings
 * read and restore the words. Analyze and Optimize pass the selected removals and sample changes
 * to the module editor and list the counts in a result log. The scope buttons zero or fill
 * operands or relocate effects over a track, pattern, song or block. After a change, refresh
 * redraws the lists and the screen.
 */
#include "app/sections/SectionOptimize.h"

#include "app/dialogs/DialogListBox.h"
#include "app/screen/MainScreenBuilder.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/SampleEditor.h"
#include "quibbplay/core/BasicTypes.h"
#include "ui/UxCheckBox.h"
#include "ui/UxContainer.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"
#include "ui/UxSeperator.h"
#include "ui/UxStaticText.h"

#include <cstdio>
#include <iterator>
#include <vector>

namespace
{
	// Group 0's default, 255, includes bit 7, the crunch box. CHECKABLE_FLAGS[0] is 0x7F, so the
	// crunch bit is masked away when stored and that box never reads as set. Group 1's 0x7FFFFF
	// covers bits 0 to 22: fifteen operand bits from bit 0, then eight relocation bits from bit
	// 15.
	constexpr ux_uint32 DEFAULT_FLAGS[SectionOptimize::NUM_FLAG_GROUPS] = {255, 0x7FFFFF};
	// The bits of each group that stand for a box the user can check.
	constexpr ux_uint32 CHECKABLE_FLAGS[SectionOptimize::NUM_FLAG_GROUPS] = {0x7F, 0x7FFFFF};

	const UxSize PANEL_SIZE(320, 118);
	const UxSize BIG_BUTTON(57, 14);
	const UxSize EXIT_BUTTON(36, 11);
	const UxSize OPERAND_BUTTON(27, 8);
	const UxSize RELOCATE_BUTTON(33, 9);
	const char* const SCOPES[] = {"Track", "Pat.", "Song", "Block"};

	// Group 0, bit by bit.
	const ux_int32 GROUP0_BOXES[] = {
		SectionOptimize::CHECKBOX_REMOVE_UNUSED, SectionOptimize::CHECKBOX_PATTERNS,
		SectionOptimize::CHECKBOX_INSTRUMENTS,   SectionOptimize::CHECKBOX_SAMPLES,
		SectionOptimize::CHECKBOX_REMAP,         SectionOptimize::CHECKBOX_MINIMIZE,
		SectionOptimize::CHECKBOX_CONVERT,       SectionOptimize::CHECKBOX_CRUNCH};
	// Group 1: the operand boxes from bit 0, the relocation boxes from bit 15.
	constexpr ux_int32 FIRST_RELOCATE_BIT = 15;

	// The operand record's positions, box by box.
	const ux_int32 OPERAND_BOXES[PatternEditorTools::OperandOptimizeParameters::KIND_COUNT] = {
		8015, 8016, 8017, 8018, 8019, 8021, 8022, 8023, 8024, 8025, 8020, 8026, 8027, 8028, 8029};

	// A label of the right block and its box.
	struct BoxRow
	{
		// labelID, text and labelX give the label; boxID and boxX give its check box; both share
		// the row's y.
		ux_int32 labelID;
		const char* text;
		ux_int32 labelX;
		ux_int32 boxID;
		ux_int32 boxX;
		ux_int32 y;
	};
	// The upper rows hold the operand boxes 8015 to 8029. The rows at y 63 and 75 hold the
	// relocation boxes 8045 to 8052.
	const BoxRow RIGHT_BOXES[] = {
		{8030, "1xx", 125, 8015, 151, 3},      {8031, "2xx", 164, 8016, 190, 3}, {8032, "3xx", 203, 8017, 229, 3},
		{8033, "4xx", 242, 8018, 268, 3},      {8036, "7xx", 281, 8021, 307, 3}, {8034, "A/5/6xx", 129, 8019, 190, 15},
		{8035, "Hxx", 203, 8020, 229, 15},     {8041, "Pxx", 242, 8026, 268, 15}, {8042, "Rxx", 281, 8027, 307, 15},
		{8037, "E1x", 125, 8022, 151, 27},     {8038, "E2x", 164, 8023, 190, 27}, {8039, "EAx", 203, 8024, 229, 27},
		{8040, "EBx", 242, 8025, 268, 27},     {8043, "X1x", 281, 8028, 307, 27}, {8044, "X2x", 281, 8029, 307, 39},
		{8053, "3xx", 125, 8045, 151, 63},     {8054, "4xx", 164, 8046, 190, 63}, {8055, "8xx", 203, 8047, 229, 63},
		{8057, "Axx", 242, 8049, 268, 63},     {8056, "Cxx", 281, 8048, 307, 63}, {8058, "EAx", 125, 8050, 151, 75},
		{8059, "EBx", 164, 8051, 190, 75},     {8060, "Pxx", 203, 8052, 229, 75},
	};

	// The left block's labels and boxes; a box id of 0 is a label alone.
	const BoxRow LEFT_BOXES[] = {
		{0, "Remove unused", 4, SectionOptimize::CHECKBOX_REMOVE_UNUSED, 110, 15},
		{SectionOptimize::STATICTEXT_PATTERNS, "Pat", 4, SectionOptimize::CHECKBOX_PATTERNS, 30, 27},
		{SectionOptimize::STATICTEXT_INSTRUMENTS, "Ins", 44, SectionOptimize::CHECKBOX_INSTRUMENTS, 70, 27},
		{SectionOptimize::STATICTEXT_SAMPLES, "Smp", 84, SectionOptimize::CHECKBOX_SAMPLES, 110, 27},
		{SectionOptimize::STATICTEXT_REMAP, "Remap instr.", 4, SectionOptimize::CHECKBOX_REMAP, 110, 39},
		{0, "Min. all smp.", 4, SectionOptimize::CHECKBOX_MINIMIZE, 110, 55},
		{0, "Smp. to 8 bit", 4, SectionOptimize::CHECKBOX_CONVERT, 110, 67},
	};

	// A line at (x, y) of the given length, drawn horizontally or vertically.
	struct Separator
	{
		ux_int32 x, y;
		ux_uint32 length;
		bool horizontal;
	};
	const Separator SEPARATORS[] = {
		{2, 51, 120, true}, {3, 79, 120, true}, {123, 59, 195, true},
		{122, 0, 99, false}, {2, 99, 316, true}, {274, 99, 18, false},
	};

	// The box's group and bit; false for a control of no word.
	bool bitOfBox(ux_int32 boxID, ux_int32& group, ux_int32& bit)
	{
		// Group 0 bits are table positions, so CHECKBOX_CRUNCH is bit 7. Group 1 bits come from id
		// ranges: the second relocation box gives bit 15 + 1 = 16. On false, group is still set to
		// 1, and every caller ignores it.
		for (ux_int32 i = 0; i < (ux_int32)std::size(GROUP0_BOXES); i++)
		{
			if (GROUP0_BOXES[i] == boxID)
			{
				group = 0;
				bit = i;
				return true;
			}
		}
		group = 1;
		if (boxID >= SectionOptimize::CHECKBOX_OPERAND_FIRST && boxID <= SectionOptimize::CHECKBOX_OPERAND_LAST)
			bit = boxID - SectionOptimize::CHECKBOX_OPERAND_FIRST;
		else if (boxID >= SectionOptimize::CHECKBOX_RELOCATE_FIRST && boxID <= SectionOptimize::CHECKBOX_RELOCATE_LAST)
			bit = FIRST_RELOCATE_BIT + boxID - SectionOptimize::CHECKBOX_RELOCATE_FIRST;
		else
			return false;
		return true;
	}

	// Formats into a 64-byte buffer; snprintf cuts off any longer text.
	UxString counted(const char* format, int count)
	{
		char text[64];
		std::snprintf(text, sizeof(text), format, count);
		return text;
	}
}

// Starting from the checkable masks rather than DEFAULT_FLAGS keeps the crunch bit clear.
SectionOptimize::SectionOptimize(Tracker& tracker) :
	SectionUpperLeft(tracker)
{
	// The boxes start checked.
	for (ux_int32 group = 0; group < NUM_FLAG_GROUPS; group++)
		flags[group] = CHECKABLE_FLAGS[group];
}

void SectionOptimize::init(ux_int32 x, ux_int32 y)
{
	UxScreen* screen = tracker.getScreen();
	MainScreenBuilder build(screen, this);
	UxContainer* container = build.beginContainer(CONTAINER_ID, UxPoint(x, y), PANEL_SIZE);
	// Panel offsets, like the tables' x and y values, are relative to the origin passed in.
	const auto at = [x, y](ux_int32 dx, ux_int32 dy) { return UxPoint(x + dx, y + dy); };
	const auto boxes = [&](const BoxRow& row) {
		build.label(row.labelID, at(row.labelX, row.y), row.text);
		build.add(new UxCheckBox(row.boxID, screen, this, at(row.boxX, row.y), true));
	};
	const auto tinyLabel = [&](ux_int32 dx, ux_int32 dy, const char* text) {
		build.label(0, at(dx, dy), text)->setFont(UxFont::getFont(UxFont::FONT_TINY));
	};
	const auto scopeButtons = [&](ux_int32 firstID, ux_int32 dx, ux_int32 step, ux_int32 dy, const UxSize& size) {
		for (ux_int32 i = 0; i < 4; i++)
			build.button(firstID + i, at(dx + step * i, dy), size, SCOPES[i],
			             MainScreenBuilder::STANDARD | MainScreenBuilder::TINY);
	};

	// The title has id 0 and no listener, so clicking it sends no event.
	build.add(new UxStaticText(0, screen, nullptr, at(2, 2), "Optimize", true, true));
	for (const BoxRow& row : LEFT_BOXES)
		boxes(row);
	build.button(BUTTON_ANALYZE, at(4, 83), BIG_BUTTON, "Analyze");
	build.button(BUTTON_OPTIMIZE, at(63, 83), BIG_BUTTON, "Optimize");

	for (const BoxRow& row : RIGHT_BOXES)
		boxes(row);
	tinyLabel(125, 41, "Zero ops");
	// Each call builds four consecutive ids in the order Track, Pat., Song, Block.
	// runOperandButton derives the scope from that order.
	scopeButtons(BUTTON_ZERO_TRACK, 167, 28, 40, OPERAND_BUTTON);
	tinyLabel(125, 50, "Fill ops");
	scopeButtons(BUTTON_FILL_TRACK, 167, 28, 49, OPERAND_BUTTON);
	tinyLabel(125, 90, "Relocate FX");
	scopeButtons(BUTTON_RELOCATE_TRACK, 182, 34, 88, RELOCATE_BUTTON);

	// Separators take the container's color and have no listener.
	for (const Separator& line : SEPARATORS)
		build.add(new UxSeperator(0, screen, at(line.x, line.y), line.length, *container->getColor(), line.horizontal));
	// It does nothing: the box stays unchecked and disabled.
	build.label(STATICTEXT_CRUNCH, at(4, 105), "Crunch headers (XM format only)")->enable(false);
	build.add(new UxCheckBox(CHECKBOX_CRUNCH, screen, this, at(260, 104), false))->enable(false);
	build.button(BUTTON_EXIT, at(280, 103), EXIT_BUTTON, "Exit");

	// sectionContainer must be set before showFlags and update, because panel() asserts it. The
	// order is: show the stored flags, enable the boxes to match, then hide the section.
	screen->addControl(container);
	sectionContainer = container;
	initialised = true;
	showFlags();
	update(false);
	showSection(false);
}

// Asserts if called before init; callers that may run earlier test sectionContainer first.
UxContainer& SectionOptimize::panel() const
{
	QB_ASSERT(sectionContainer != nullptr);
	return *static_cast<UxContainer*>(sectionContainer);
}

// Before init, returns without doing anything; the flags are shown once init calls it. Every
// control in the panel is tested, and controls whose ids map to no bit, such as labels and
// buttons, are skipped.
void SectionOptimize::showFlags()
{
	if (!sectionContainer)
		return;
	const UxSimpleVector<UxControl>& controls = panel().getControls();
	for (ux_int32 i = 0; i < controls.size(); i++)
	{
		ux_int32 group = 0, bit = 0;
		UxControl* control = controls.get(i);
		if (bitOfBox(control->getID(), group, bit))
			static_cast<UxCheckBox*>(control)->checkIt(((flags[group] >> bit) & 1) != 0);
	}
}

// Called for every action event, so ids of buttons map to no bit and are ignored here. The final
// mask removes any uncheckable bit. Checking the crunch box would set bit 7, and 0x7F clears it
// again.
void SectionOptimize::takeBox(ux_int32 boxID)
{
	ux_int32 group = 0, bit = 0;
	if (!bitOfBox(boxID, group, bit))
		return;
	const UxCheckBox* box = static_cast<const UxCheckBox*>(panel().getControlByID(boxID));
	QB_ASSERT(box != nullptr);
	if (box->isChecked())
		flags[group] |= 1u << bit;
	else
		flags[group] &= ~(1u << bit);
	flags[group] &= CHECKABLE_FLAGS[group];
}

// Reads the stored bit, not the control, so it also works before the panel is built.
bool SectionOptimize::isSet(ux_int32 boxID) const
{
	ux_int32 group = 0, bit = 0;
	return bitOfBox(boxID, group, bit) && ((flags[group] >> bit) & 1) != 0;
}

// Enables the pattern, instrument and sample boxes only while Remove unused is set. Remap is
// enabled only when instruments are also set. For example, with Remove unused on and Ins off,
// Remap is greyed out. Disabling a box leaves its bit in place; optimize applies the same
// conditions again when it reads the bits.
void SectionOptimize::update(bool repaint)
{
	UxContainer& controls = panel();
	const bool removing = isSet(CHECKBOX_REMOVE_UNUSED);
	const bool remapping = removing && isSet(CHECKBOX_INSTRUMENTS);
	const struct
	{
		ux_int32 id;
		bool enabled;
	} states[] = {
		{STATICTEXT_PATTERNS, removing}, {CHECKBOX_PATTERNS, removing}, {STATICTEXT_INSTRUMENTS, removing},
		{CHECKBOX_INSTRUMENTS, removing}, {STATICTEXT_SAMPLES, removing}, {CHECKBOX_SAMPLES, removing},
		{STATICTEXT_REMAP, remapping},   {CHECKBOX_REMAP, remapping},
	};
	for (const auto& state : states)
	{
		UxControl* control = controls.getControlByID(state.id);
		QB_ASSERT(control != nullptr);
		control->enable(state.enabled);
	}
	tracker.getScreen()->paintControl(sectionContainer, repaint);
}

// Returns the unmasked default, so group 0 gives 255. Any group that isGroup rejects gives 0.
ux_uint32 SectionOptimize::getDefaultFlags(ux_int32 group)
{
	return isGroup(group) ? DEFAULT_FLAGS[group] : 0;
}

// Masks the incoming word before storing it. update needs the panel, so it runs only once the
// panel is built; showFlags checks this itself.
void SectionOptimize::setOptimizeCheckBoxFlags(ux_int32 group, ux_uint32 newFlags)
{
	if (!isGroup(group))
		return;
	flags[group] = newFlags & CHECKABLE_FLAGS[group];
	showFlags();
	if (sectionContainer)
		update(false);
}

ux_uint32 SectionOptimize::getOptimizeCheckBoxFlags(ux_int32 group) const
{
	return isGroup(group) ? flags[group] : 0;
}

// takeBox runs before the switch, so update and optimize see the box's new state. Every event
// returns 0.
int SectionOptimize::handleEvent(UxObject* sender, UxEvent* event)
{
	if (!sender || event->getID() != EventAction)
		return 0;
	const ux_int32 id = static_cast<UxControl*>(sender)->getID();
	takeBox(id);
	switch (id)
	{
		case BUTTON_EXIT: show(false); break;
		case CHECKBOX_REMOVE_UNUSED:
		case CHECKBOX_INSTRUMENTS:
		case CHECKBOX_SAMPLES: update(true); break;
		case BUTTON_ANALYZE: optimize(true); break;
		case BUTTON_OPTIMIZE: optimize(false); break;
		default:
			if (id >= BUTTON_ZERO_TRACK && id <= BUTTON_RELOCATE_BLOCK)
				runOperandButton(id);
			break;
	}
	return 0;
}

// The modulo gives the scope only if the zero, fill and relocate blocks are each four consecutive
// ids, back to back from BUTTON_ZERO_TRACK. With that layout, BUTTON_FILL_TRACK + 2 gives (4 + 2)
// % 4 = 2, the third scope.
void SectionOptimize::runOperandButton(ux_int32 id)
{
	const Scopes scope = (Scopes)((id - BUTTON_ZERO_TRACK) % 4);
	if (id < BUTTON_FILL_TRACK)
		zeroOperands(scope);
	else if (id < BUTTON_RELOCATE_TRACK)
		fillOperands(scope);
	else
		relocateCommands(scope);
}

// With evaluate true (Analyze), the removals only count and the song is not stopped. With evaluate
// false (Optimize), the module is changed, the undo steps may be reset and the views are reloaded.
// changedBefore is read before any change, so changes that none of the counts report are still
// detected.
void SectionOptimize::optimize(bool evaluate)
{
	if (!evaluate)
		tracker.ensureSongStopped(false, true);
	const bool removing = isSet(CHECKBOX_REMOVE_UNUSED);
	const bool patterns = removing && isSet(CHECKBOX_PATTERNS);
	const bool instruments = removing && isSet(CHECKBOX_INSTRUMENTS);
	const bool remap = removing && isSet(CHECKBOX_REMAP);
	const bool samples = removing && isSet(CHECKBOX_SAMPLES);
	const bool convert = isSet(CHECKBOX_CONVERT);
	const bool minimize = isSet(CHECKBOX_MINIMIZE);
	ModuleEditor& document = *tracker.getModuleEditor();
	const bool changedBefore = document.hasChanged();

	tracker.signalWaitState(true);
	std::vector<UxString> lines;
	int changes = 0;
	const auto add = [&](const char* format, int count) {
		lines.push_back(counted(format, count));
		changes += count;
	};
	if (patterns)
		add("Unused patterns: %i", document.removeUnusedPatterns(evaluate));
	if (instruments)
		add("Unused instruments: %i", document.removeUnusedInstruments(evaluate, remap));
	if (samples)
		add("Unused samples: %i", document.removeUnusedSamples(evaluate));
	if (convert || minimize)
	{
		int converted = 0, minimized = 0;
		optimizeSamples(convert, minimize, evaluate, converted, minimized);
		if (minimize)
			add("Minimized samples: %i", minimized);
		if (convert)
			add("Converted samples: %i", converted);
	}
	if (!evaluate)
	{
		// Slots moved (also of samples removed without a count) mark the
		// song changed.
		afterOptimizing(changes > 0 || (!changedBefore && document.hasChanged()));
		tracker.updateAfterLoad(true, false, false);
	}
	tracker.signalWaitState(false);

	// A line is added for each selected option even when its count is 0. So "Nothing to do."
	// appears only when no removal or sample option is selected.
	if (lines.empty())
	{
		tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, "Nothing to do.", Tracker::MessageBox_OK);
		// Optimize stopped the song at the start, so it is started again on this early return as
		// well.
		if (!evaluate)
			tracker.ensureSongPlaying(true);
		return;
	}
	// The log lists the lines in the order they were added: patterns, instruments, samples,
	// minimized, converted.
	DialogListBox* log = new DialogListBox(tracker.getScreen(), nullptr, RESULT_LOG_ID, "Result Log", false);
	UxListBox& list = *log->getListBox();
	list.setShowIndex(false);
	for (const UxString& line : lines)
		list.addItem(line);
	showOwnDialog(log);
	if (!evaluate)
	{
		// The views are refreshed after the log opens, and only when the module may have changed.
		refresh();
		tracker.ensureSongPlaying(true);
	}
}

// The undo steps of patterns and samples are kept by their slots, which
// the removals renumber: an undo would put one pattern's or sample's old
// contents into another.
void SectionOptimize::afterOptimizing(bool changed)
{
	// Both editors are reset even when only patterns or only samples were renumbered.
	if (!changed)
		return;
	tracker.getPatternEditor()->reset();
	tracker.getSampleEditor()->reset();
}

void SectionOptimize::optimizeSamples(bool convert, bool minimize, bool evaluate, int& converted, int& minimized)
{
	// Zeroes the counts before the call so that both outputs are defined. refresh runs here even
	// for Analyze.
	converted = minimized = 0;
	tracker.getModuleEditor()->optimizeSamples(convert, minimize, converted, minimized, evaluate);
	refresh();
}

PatternEditorTools::OperandOptimizeParameters SectionOptimize::getOperandParameters() const
{
	PatternEditorTools::OperandOptimizeParameters parameters;
	// Each kind is read from its box's stored bit, not from the check box itself.
	for (ux_int32 i = 0; i < PatternEditorTools::OperandOptimizeParameters::KIND_COUNT; i++)
		parameters.command[i] = isSet(OPERAND_BOXES[i]);
	return parameters;
}

PatternEditorTools::RelocateParameters SectionOptimize::getRelocateParameters() const
{
	// The fields are filled from eight consecutive box ids, so their order must follow the ids. In
	// RIGHT_BOXES the Cxx box, 8048, comes before Axx, 8049, in id, though it is drawn to its
	// right.
	ux_int32 box = CHECKBOX_RELOCATE_FIRST;
	PatternEditorTools::RelocateParameters parameters;
	parameters.tonePortamento = isSet(box++);
	parameters.vibrato = isSet(box++);
	parameters.setPanning = isSet(box++);
	parameters.setVolume = isSet(box++);
	parameters.volumeSlide = isSet(box++);
	parameters.fineVolumeUp = isSet(box++);
	parameters.fineVolumeDown = isSet(box++);
	parameters.panningSlide = isSet(box);
	return parameters;
}

void SectionOptimize::zeroOperands(Scopes scope)
{
	const PatternEditorTools::OperandOptimizeParameters parameters = getOperandParameters();
	PatternEditor& editor = *tracker.getPatternEditor();
	// Track, pattern and block go to the pattern editor, and the song goes to the module editor.
	// All of them receive the same parameters.
	switch (scope)
	{
		case ScopeTrack: editor.zeroOperandsTrack(parameters, false); break;
		case ScopePattern: editor.zeroOperandsPattern(parameters, false); break;
		case ScopeSong: tracker.getModuleEditor()->zeroOperands(parameters, false); break;
		case ScopeBlock: editor.zeroOperandsSelection(parameters, false); break;
	}
	// Called after every scope, so the lists and title reflect any changed pattern data.
	refresh();
}

void SectionOptimize::fillOperands(Scopes scope)
{
	const PatternEditorTools::OperandOptimizeParameters parameters = getOperandParameters();
	PatternEditor& editor = *tracker.getPatternEditor();
	switch (scope)
	{
		case ScopeTrack: editor.fillOperandsTrack(parameters, false); break;
		case ScopePattern: editor.fillOperandsPattern(parameters, false); break;
		case ScopeSong: tracker.getModuleEditor()->fillOperands(parameters, false); break;
		case ScopeBlock: editor.fillOperandsSelection(parameters, false); break;
	}
	refresh();
}

void SectionOptimize::relocateCommands(Scopes scope)
{
	const PatternEditorTools::RelocateParameters parameters = getRelocateParameters();
	PatternEditor& editor = *tracker.getPatternEditor();
	switch (scope)
	{
		case ScopeTrack: editor.relocateCommandsTrack(parameters, false); break;
		case ScopePattern: editor.relocateCommandsPattern(parameters, false); break;
		case ScopeSong: tracker.getModuleEditor()->relocateCommands(parameters, false); break;
		case ScopeBlock: editor.relocateCommandsSelection(parameters, false); break;
	}
	refresh();
}

// Updates the order list, both list boxes, the sample editor and instrument section without
// repainting, then sets the title. A single screen paint follows.
void SectionOptimize::refresh()
{
	tracker.updateOrderlist(false);
	tracker.updateInstrumentsListBox(false);
	tracker.updateSamplesListBox(false);
	tracker.updateSampleEditorAndInstrumentSection(false);
	tracker.updateWindowTitle();
	tracker.getScreen()->paint(true, false);
}
