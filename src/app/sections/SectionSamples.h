// The sample panel, the bottom panel that edits the current sample in a
// waveform view. Its controls and the view come with the panel itself;
// the offset format that the settings keep is held here.
#ifndef TRACKER_SECTIONSAMPLES_H
#define TRACKER_SECTIONSAMPLES_H

#include "app/sections/SectionAbstract.h"

class SampleEditorControl;

class SectionSamples : public SectionAbstract
{
public:
	// 184 px above the bottom of the screen.
	static constexpr ux_int32 PANEL_HEIGHT = 184;
	// The widened lists above the panel.
	static constexpr ux_int32 LIST_HEIGHT = 56;

	enum OffsetFormats
	{
		OffsetFormatHex = 0,
		OffsetFormatDec = 1,
		OffsetFormatMillis = 2
	};

	explicit SectionSamples(Tracker& tracker);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void showSection(bool shown) override;
	void init() override;
	void init(ux_int32 x, ux_int32 y) override;
	void show(bool shown) override;
	void update(bool repaint) override;

	bool isVisible() const { return visible; }

	// 0 hexadecimal, 1 decimal, 2 time; another value, which only a
	// hand-edited configuration holds, changes nothing.
	void setOffsetFormat(ux_uint32 format);
	ux_uint32 getOffsetFormat() const { return offsetFormat; }

	// The waveform view; none until the panel is built.
	SampleEditorControl* getSampleEditorControl(bool reattach);

private:
	bool visible;
	ux_uint32 offsetFormat;
};

#endif
