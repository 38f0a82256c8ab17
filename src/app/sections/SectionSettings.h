// The configuration screen, a full-width panel 148 px high at the bottom
// of the screen. Its pages come with the screen itself; the six
// predefined colour palettes that the settings keep are held here.
#ifndef TRACKER_SECTIONSETTINGS_H
#define TRACKER_SECTIONSETTINGS_H

#include "app/sections/SectionAbstract.h"

#include <memory>

class ColorPaletteContainer;

class SectionSettings : public SectionAbstract
{
public:
	static constexpr ux_int32 PANEL_HEIGHT = 148;

	explicit SectionSettings(Tracker& tracker);
	~SectionSettings() override;

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void showSection(bool shown) override;
	// At the bottom of the screen: init(0, H - 148).
	void init() override;
	void init(ux_int32 x, ux_int32 y) override;
	void show(bool shown) override;
	void update(bool repaint) override;

	// Between show(true) and show(false).
	bool isVisible() const { return visible; }

	static ux_int32 getNumPredefinedColorPalettes();
	// The settings' text of a predefined palette; an index outside the
	// slots reads as an empty palette and stores nothing.
	UxString getEncodedPalette(ux_int32 index) const;
	void setEncodedPalette(ux_int32 index, const UxString& text);

	// Drops the changes not yet confirmed and hides the screen; with no
	// page to change anything yet, hiding is all there is to it.
	void cancelSettings();

private:
	bool visible;
	std::unique_ptr<ColorPaletteContainer> predefinedPalettes;
};

#endif
