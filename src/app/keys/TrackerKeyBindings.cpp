/*
 * Builds the tracker's two key-binding tables, one for its own layout and one for the Fasttracker
 * II layout, and runs the handler that a key and the held modifiers map to. Each table is filled
 * from shared groups of bindings, and some groups take the modifiers as a parameter: the panels
 * use Ctrl+Alt in the own layout and Ctrl alone in the Fasttracker II one. initKeyBindings must
 * run before executeBinding, because it creates both tables and points currentKeyBindings at the
 * own-layout table.
 */
#include "app/screen/Tracker.h"

#include "base/KeyModifiers.h"
#include "base/VirtualKeys.h"

namespace
{
	typedef Tracker T;
	typedef Tracker::KeyBindings Table;

	// Modifier masks are combined with |, so CTRL | SHIFT is a binding for both keys held
	// together. ANY is the table's own value for a binding that should not depend on the
	// modifiers.
	constexpr ux_uint32 NONE = 0;
	constexpr ux_uint32 ALT = KeyModifierAlt;
	constexpr ux_uint32 SHIFT = KeyModifierShift;
	constexpr ux_uint32 CTRL = KeyModifierCtrl;
	constexpr ux_uint32 ANY = Table::ANY_MODIFIERS;

	void addTabKeys(Table& table)
	{
		table.addBinding('T', CTRL | SHIFT, &T::eventKeyDownBinding_OpenTab);
		table.addBinding('W', CTRL | SHIFT, &T::eventKeyDownBinding_CloseTab);
	}

	void addTabCycling(Table& table)
	{
		table.addBinding(VK_LEFT, CTRL | SHIFT, &T::eventKeyDownBinding_SwitchToPreviousTab);
		table.addBinding(VK_RIGHT, CTRL | SHIFT, &T::eventKeyDownBinding_SwitchToNextTab);
	}

	void addOctaves(Table& table)
	{
		// The handlers are listed in octave order, because the loop below pairs them with the
		// digit keys by position.
		const Tracker::KeyBindingHandler octaves[] = {
			&T::eventKeyDownBinding_SelectOctave1, &T::eventKeyDownBinding_SelectOctave2,
			&T::eventKeyDownBinding_SelectOctave3, &T::eventKeyDownBinding_SelectOctave4,
			&T::eventKeyDownBinding_SelectOctave5, &T::eventKeyDownBinding_SelectOctave6,
			&T::eventKeyDownBinding_SelectOctave7, &T::eventKeyDownBinding_SelectOctave8,
		};
		// The key is incremented after each binding. The first handler gets Ctrl+Shift+1 and the
		// eighth gets Ctrl+Shift+8.
		ux_uint16 key = '1';
		for (Tracker::KeyBindingHandler octave : octaves)
			table.addBinding(key++, CTRL | SHIFT, octave);
	}

	void addReturnPlays(Table& table)
	{
		table.addBinding(VK_RETURN, NONE, &T::eventKeyDownBinding_PlaySong);
		table.addBinding(VK_RETURN, CTRL, &T::eventKeyDownBinding_PlayPattern);
		table.addBinding(VK_RETURN, SHIFT, &T::eventKeyDownBinding_PlayPosition);
	}

	// Shift+F9 to F12, then Shift+Space and Alt+Space.
	void addFunctionKeyPlays(Table& table)
	{
		table.addBinding(VK_F9, SHIFT, &T::eventKeyDownBinding_PlayPattern);
		table.addBinding(VK_F10, SHIFT, &T::eventKeyDownBinding_PlayPatternFromFIRSTQUARTER);
		table.addBinding(VK_F11, SHIFT, &T::eventKeyDownBinding_PlayPatternFromSECONDQUARTER);
		table.addBinding(VK_F12, SHIFT, &T::eventKeyDownBinding_PlayPatternFromTHIRDQUARTER);
		table.addBinding(VK_SPACE, SHIFT, &T::eventKeyDownBinding_PlayRow);
		table.addBinding(VK_SPACE, ALT, &T::eventKeyDownBinding_PlayTrace);
	}

	// The panels and the scopes, under the layout's modifiers.
	void addPanels(Table& table, ux_uint32 modifiers)
	{
		table.addBinding('X', modifiers, &T::eventKeyDownBinding_InvokeMainScreen);
		table.addBinding('I', modifiers, &T::eventKeyDownBinding_InvokeSectionInstruments);
		table.addBinding('S', modifiers, &T::eventKeyDownBinding_InvokeSectionSamples);
		table.addBinding('C', modifiers, &T::eventKeyDownBinding_InvokeSectionSettings);
		table.addBinding('A', modifiers, &T::eventKeyDownBinding_InvokeSectionAdvancedEdit);
		table.addBinding('D', modifiers, &T::eventKeyDownBinding_InvokeSectionDiskMenu);
		table.addBinding('T', modifiers, &T::eventKeyDownBinding_InvokeSectionTranspose);
		table.addBinding('R', modifiers, &T::eventKeyDownBinding_InvokeSectionHDRecorder);
		table.addBinding('O', modifiers, &T::eventKeyDownBinding_InvokeSectionQuickOptions);
		table.addBinding('Z', modifiers, &T::eventKeyDownBinding_ToggleScopes);
	}

	void addToggles(Table& table)
	{
		table.addBinding('F', CTRL, &T::eventKeyDownBinding_ToggleFollowSong);
		table.addBinding('P', CTRL, &T::eventKeyDownBinding_ToggleProspectiveMode);
		table.addBinding('W', CTRL, &T::eventKeyDownBinding_ToggleCursorWrapAround);
		table.addBinding('L', CTRL, &T::eventKeyDownBinding_ToggleLiveSwitch);
	}

	void addTransposes(Table& table)
	{
		// The same F-key appears up to three times, and only the modifier (Shift, Ctrl or Alt)
		// tells those bindings apart.
		const struct
		{
			ux_uint16 key;
			ux_uint32 modifiers;
			Tracker::KeyBindingHandler handler;
		} transposes[] = {
			{ VK_F1, SHIFT, &T::eventKeyDownBinding_TransposeAllInsTrackDown },
			{ VK_F2, SHIFT, &T::eventKeyDownBinding_TransposeAllInsTrackUp },
			{ VK_F1, CTRL, &T::eventKeyDownBinding_TransposeAllInsPatternDown },
			{ VK_F2, CTRL, &T::eventKeyDownBinding_TransposeAllInsPatternUp },
			{ VK_F1, ALT, &T::eventKeyDownBinding_TransposeAllInsBlockDown },
			{ VK_F2, ALT, &T::eventKeyDownBinding_TransposeAllInsBlockUp },
			{ VK_F7, SHIFT, &T::eventKeyDownBinding_TransposeCurInsTrackDown },
			{ VK_F8, SHIFT, &T::eventKeyDownBinding_TransposeCurInsTrackUp },
			{ VK_F7, CTRL, &T::eventKeyDownBinding_TransposeCurInsPatternDown },
			{ VK_F8, CTRL, &T::eventKeyDownBinding_TransposeCurInsPatternUp },
			{ VK_F7, ALT, &T::eventKeyDownBinding_TransposeCurInsBlockDown },
			{ VK_F8, ALT, &T::eventKeyDownBinding_TransposeCurInsBlockUp },
		};
		// Every entry is added with exactly the modifiers listed in the table above.
		for (const auto& transpose : transposes)
			table.addBinding(transpose.key, transpose.modifiers, transpose.handler);
	}

	// The whole numeric keypad, in key order, opens the instrument chooser.
	void addKeypadChooser(Table& table)
	{
		// Every virtual-key code from VK_NUMPAD0 through VK_DIVIDE inclusive is bound, so this
		// relies on the keypad codes being contiguous.
		for (ux_uint16 key = VK_NUMPAD0; key <= VK_DIVIDE; key++)
			table.addBinding(key, NONE, &T::eventKeyDownBinding_InvokeQuickChooseInstrument);
	}

	// In this layout Escape stops playback, Space switches editing, and Ctrl alone on O and S
	// opens and saves. That is why the panels are bound under Ctrl+Alt here.
	void fillOwnMode(Table& table)
	{
		addTabKeys(table);
		addTabCycling(table);
		addOctaves(table);
		addReturnPlays(table);
		addFunctionKeyPlays(table);
		table.addBinding(VK_ESCAPE, NONE, &T::eventKeyDownBinding_Stop);
		table.addBinding(VK_SPACE, NONE, &T::eventKeyDownBinding_Edit);
		table.addBinding('U', SHIFT, &T::eventKeyDownBinding_UnmuteAll);
		table.addBinding(VK_F4, ALT, &T::eventKeyDownBinding_ExitApplication);
		table.addBinding('Q', CTRL, &T::eventKeyDownBinding_ExitApplication);
		table.addBinding('O', CTRL, &T::eventKeyDownBinding_Open);
		table.addBinding('S', CTRL, &T::eventKeyDownBinding_Save);
		table.addBinding('S', CTRL | SHIFT, &T::eventKeyDownBinding_SaveAs);
		addPanels(table, CTRL | ALT);
		addToggles(table);
		addTransposes(table);
		addKeypadChooser(table);
	}

	// This layout has no octave bindings, and Escape exits the application. Open and Save move to
	// Ctrl+Shift+L and Ctrl+Shift+S, which leaves Ctrl alone free for the panels.
	void fillFastTracker(Table& table)
	{
		addTabKeys(table);
		table.addBinding('L', CTRL | SHIFT, &T::eventKeyDownBinding_Open);
		table.addBinding('S', CTRL | SHIFT, &T::eventKeyDownBinding_Save);
		addTabCycling(table);
		addReturnPlays(table);
		table.addBinding(VK_ESCAPE, NONE, &T::eventKeyDownBinding_ExitApplication);
		addFunctionKeyPlays(table);
		// Right Ctrl and right Alt are bound with ANY, so the match holds whatever modifier state
		// pressing these keys leaves behind.
		table.addBinding(VK_RCONTROL, ANY, &T::eventKeyDownBinding_PlaySong);
		table.addBinding(VK_RMENU, ANY, &T::eventKeyDownBinding_PlayPattern);
		table.addBinding('U', SHIFT, &T::eventKeyDownBinding_UnmuteAll);
		addTransposes(table);
		addPanels(table, CTRL);
		addToggles(table);
		table.addBinding('V', CTRL, &T::eventKeyDownBinding_InvokePatternToolVolumeScalePattern);
		table.addBinding('V', SHIFT, &T::eventKeyDownBinding_InvokePatternToolVolumeScaleTrack);
		table.addBinding('V', ALT, &T::eventKeyDownBinding_InvokePatternToolVolumeScaleSelection);
		addKeypadChooser(table);
	}
}

void Tracker::initKeyBindings()
{
	// reset destroys any earlier tables. currentKeyBindings is set only after both tables are
	// rebuilt, because it pointed into the old own-layout table.
	keyBindingsOwnMode.reset(new KeyBindings());
	keyBindingsFT2Mode.reset(new KeyBindings());
	fillOwnMode(*keyBindingsOwnMode);
	fillFastTracker(*keyBindingsFT2Mode);
	currentKeyBindings = keyBindingsOwnMode.get();
}

bool Tracker::executeBinding(const KeyBindings* table, ux_uint16 key)
{
	// The key is recorded even when no binding matches.
	lastBindingKey = key;
	// The state of the keys held now, not the event's: the on-screen
	// keyboard's latched modifiers count as held.
	const ux_uint32 modifiers = getKeyModifier();
	KeyBindingHandler handler = table->find(key, modifiers);
	// A false result lets the caller route the key elsewhere; processShortcutsQuibbTracker cancels
	// the event only when this returns true.
	if (!handler)
		return false;
	(this->*handler)();
	return true;
}
