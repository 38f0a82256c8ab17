// The optimize panel: removes unused patterns, instruments and samples,
// minimises and converts samples and rewrites effect operands of a track,
// pattern, song or block. Its check boxes show and write two words of
// flags, which the settings keep; "Analyze" counts, "Optimize" changes the
// song, and both list their counts in a result log kept as the panel's
// message box.
#ifndef TRACKER_SECTIONOPTIMIZE_H
#define TRACKER_SECTIONOPTIMIZE_H

#include "app/sections/SectionUpperLeft.h"
#include "editing/PatternEditorTools.h"

class UxContainer;

class SectionOptimize : public SectionUpperLeft
{
public:
	static constexpr ux_int32 CONTAINER_ID = 8000;
	static constexpr ux_int32 NUM_FLAG_GROUPS = 2;
	// The result log: a dialog that needs no id of its own.
	static constexpr ux_int32 RESULT_LOG_ID = 0x12345678;

	enum ControlIDs
	{
		BUTTON_EXIT = 8001,
		CHECKBOX_REMOVE_UNUSED = 8002,
		CHECKBOX_PATTERNS = 8003,
		CHECKBOX_INSTRUMENTS = 8004,
		CHECKBOX_SAMPLES = 8005,
		STATICTEXT_PATTERNS = 8006,
		STATICTEXT_INSTRUMENTS = 8007,
		STATICTEXT_SAMPLES = 8008,
		CHECKBOX_REMAP = 8009,
		STATICTEXT_REMAP = 8010,
		CHECKBOX_MINIMIZE = 8011,
		CHECKBOX_CONVERT = 8012,
		BUTTON_ANALYZE = 8013,
		BUTTON_OPTIMIZE = 8014,
		// The operand boxes 8015 to 8029 (1xx, 2xx, 3xx, 4xx, A/5/6xx, Hxx,
		// 7xx, E1x, E2x, EAx, EBx, Pxx, Rxx, X1x, X2x).
		CHECKBOX_OPERAND_FIRST = 8015,
		CHECKBOX_OPERAND_HXX = 8020,
		CHECKBOX_OPERAND_LAST = 8029,
		// The relocation boxes 8045 to 8052 (3xx, 4xx, 8xx, Cxx, Axx, EAx,
		// EBx, Pxx).
		CHECKBOX_RELOCATE_FIRST = 8045,
		CHECKBOX_RELOCATE_LAST = 8052,
		// Zero, fill and relocate, each of track, pattern, song and block.
		BUTTON_ZERO_TRACK = 8061,
		BUTTON_FILL_TRACK = 8065,
		BUTTON_RELOCATE_TRACK = 8069,
		BUTTON_RELOCATE_BLOCK = 8072,
		STATICTEXT_CRUNCH = 8073,
		CHECKBOX_CRUNCH = 8074
	};

	// The scopes of the operand buttons, in the buttons' order.
	enum Scopes
	{
		ScopeTrack = 0,
		ScopePattern = 1,
		ScopeSong = 2,
		ScopeBlock = 3
	};

	explicit SectionOptimize(Tracker& tracker);

	// Commands only.
	int handleEvent(UxObject* sender, UxEvent* event) override;
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	// The removal boxes are enabled only under "Remove unused", "Remap
	// instr." only with "Ins" as well.
	void update(bool repaint) override;

	static ux_int32 getNumFlagGroups() { return NUM_FLAG_GROUPS; }
	// Group 0: 255, group 1: 0x7FFFFF, others 0.
	static ux_uint32 getDefaultFlags(ux_int32 group);
	// Only the bits that have a box to check: group 0 bits 0-6 (bit 7 is
	// the disabled "Crunch headers" box, never checked), group 1 bits
	// 0-22. Other groups change nothing.
	void setOptimizeCheckBoxFlags(ux_int32 group, ux_uint32 flags);
	// 0 for other groups.
	ux_uint32 getOptimizeCheckBoxFlags(ux_int32 group) const;

	// Analyze (evaluate) or Optimize: the steps the boxes ask for, their
	// counts in the result log; Optimize pauses playback around them.
	void optimize(bool evaluate);
	// The parameter records of the operand tools, as the boxes show them.
	PatternEditorTools::OperandOptimizeParameters getOperandParameters() const;
	PatternEditorTools::RelocateParameters getRelocateParameters() const;
	void zeroOperands(Scopes scope);
	void fillOperands(Scopes scope);
	void relocateCommands(Scopes scope);
	// The lists, the sample editor, the instrument panel, the window
	// title, then the whole screen.
	void refresh();

private:
	ux_uint32 flags[NUM_FLAG_GROUPS];

	static bool isGroup(ux_int32 group) { return group >= 0 && group < NUM_FLAG_GROUPS; }
	bool isSet(ux_int32 boxID) const;
	UxContainer& panel() const;
	// The boxes of the words, without notifying.
	void showFlags();
	// A box's click, into its word.
	void takeBox(ux_int32 boxID);
	// The sample steps' counts, minimised and converted.
	void optimizeSamples(bool convert, bool minimize, bool evaluate, int& converted, int& minimized);
	void runOperandButton(ux_int32 id);
	void afterOptimizing(bool changed);
};

#endif
