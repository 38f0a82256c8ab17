// The advanced edit panel: the pattern tools that have no key of their
// own. Remapping an instrument, interpolating the selection's values,
// scaling the volumes of the track, pattern or block, splitting a track
// over the channels that follow it, and converting or removing the
// panning commands of the whole song. The split count and the two boxes
// keep their state while the program runs; they are not settings.
#ifndef TRACKER_SECTIONADVANCEDEDIT_H
#define TRACKER_SECTIONADVANCEDEDIT_H

#include "app/sections/SectionUpperLeft.h"

class UxCheckBox;

class SectionAdvancedEdit : public SectionUpperLeft
{
public:
	static constexpr ux_int32 CONTAINER_ID = 3041;

	enum ControlIDs
	{
		BUTTON_EXIT = 32000,
		BUTTON_REMAP = 32001,
		BUTTON_INTERPOLATE = 32002,
		BUTTON_VOLUME_TRACK = 32003,
		BUTTON_VOLUME_PATTERN = 32004,
		BUTTON_VOLUME_BLOCK = 32005,
		BUTTON_SPLIT = 32007,
		BUTTON_SPLIT_PLUS = 32008,
		BUTTON_SPLIT_MINUS = 32009,
		CHECKBOX_BLOCK_ONLY = 32010,
		CHECKBOX_NOTE_OFF = 32011,
		STATICTEXT_SPLIT_COUNT = 32012,
		RADIOGROUP_CONVERSION = 32013,
		BUTTON_CONVERT = 32014,
		RADIOGROUP_REMOVAL = 32015,
		BUTTON_REMOVE = 32016
	};

	explicit SectionAdvancedEdit(Tracker& tracker);

	// Commands, and a held button's repeats for "+" and "-" only.
	int handleEvent(UxObject* sender, UxEvent* event) override;
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	// The split count, first limited to the song's channels.
	void update(bool repaint) override;

	ux_int32 getSplitChannelCount() const { return splitChannelCount; }

private:
	ux_int32 splitChannelCount;
	UxCheckBox* blockOnlyBox;
	UxCheckBox* noteOffBox;

	// 1 to the song's channel count - 1 (1 for a one-channel song).
	void limitSplitChannelCount();
	void interpolate();
	void split();
	void convertPanning();
	void removePanning();
	ux_int32 radioChoice(ux_int32 id) const;
	void report(const char* format, ux_int32 count);
};

#endif
