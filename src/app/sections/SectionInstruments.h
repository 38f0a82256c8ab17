// The instrument panel, the bottom panel that edits the current
// instrument. Its controls come with the panel itself; the two tables of
// predefined envelopes that the settings keep are held here.
#ifndef TRACKER_SECTIONINSTRUMENTS_H
#define TRACKER_SECTIONINSTRUMENTS_H

#include "app/sections/SectionAbstract.h"

#include <memory>

class EnvelopeContainer;

class SectionInstruments : public SectionAbstract
{
public:
	// 188 px above the bottom of the screen.
	static constexpr ux_int32 PANEL_HEIGHT = 188;
	// The widened lists above the panel.
	static constexpr ux_int32 LIST_HEIGHT = 52;

	enum EnvelopeTypes
	{
		EnvelopeTypeVolume = 0,
		EnvelopeTypePanning = 1
	};

	explicit SectionInstruments(Tracker& tracker);
	~SectionInstruments() override;

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void showSection(bool shown) override;
	void init() override;
	void init(ux_int32 x, ux_int32 y) override;
	void show(bool shown) override;
	void update(bool repaint) override;

	bool isVisible() const { return visible; }

	static ux_int32 getNumPredefinedEnvelopes();
	// The settings' text of a predefined envelope; an index outside the
	// table reads as an empty envelope. A type other than volume or
	// panning stops the program.
	UxString getEncodedEnvelope(EnvelopeTypes type, ux_int32 index) const;
	// An index outside the table is ignored.
	void setEncodedEnvelope(EnvelopeTypes type, ux_int32 index, const UxString& text);

private:
	bool visible;
	std::unique_ptr<EnvelopeContainer> predefinedVolumeEnvelopes;
	std::unique_ptr<EnvelopeContainer> predefinedPanningEnvelopes;

	EnvelopeContainer& predefinedEnvelopes(EnvelopeTypes type) const;
};

#endif
