// The second "Layout" page, the colour editor: the list of the editable
// colours, red, green and blue sliders with the preview, copy and paste,
// darker and brighter, the six predefined palettes with the store mode,
// colour files, the built-in palettes restored, and the preview of the
// edited colours on the whole screen. The colours it edits are the
// configuration screen's working copy.
#ifndef TRACKER_TABPAGELAYOUT_2_H
#define TRACKER_TABPAGELAYOUT_2_H

#include "app/configuration/TabPage.h"

class TabPageLayout_2 : public TabPage
{
public:
	static constexpr ux_int32 PAGE_ID = 166;
	static constexpr ux_int32 LISTBOX_COLORS = 107;
	// The red, green and blue sliders follow each other.
	static constexpr ux_int32 SLIDER_RED = 108;
	static constexpr ux_int32 SLIDER_GREEN = 109;
	static constexpr ux_int32 SLIDER_BLUE = 110;
	static constexpr ux_int32 BUTTON_PREVIEW_COLOR = 111;
	static constexpr ux_int32 BUTTON_STORE = 112;
	static constexpr ux_int32 BUTTON_EXPORT = 113;
	static constexpr ux_int32 BUTTON_IMPORT = 114;
	static constexpr ux_int32 BUTTON_PREVIEW = 115;
	static constexpr ux_int32 BUTTON_COPY = 116;
	static constexpr ux_int32 BUTTON_PASTE = 117;
	static constexpr ux_int32 BUTTON_DARKER = 118;
	static constexpr ux_int32 BUTTON_BRIGHTER = 119;
	// One button a predefined palette, "A" onwards.
	static constexpr ux_int32 BUTTON_FIRST_PALETTE = 120;
	static constexpr ux_int32 BUTTON_RESTORE = 126;

	explicit TabPageLayout_2(SectionSettings& screen) : TabPage(PAGE_ID, screen) {}

	void init(UxScreen* screen) override;
	void update(UxScreen* screen, TrackerSettingsDatabase* database, ModuleEditor& editor) override;
	Outcome handleControl(UxControl& control, const UxEvent& event) override;

private:
	void initColorList(MainScreenBuilder& build);
	void initColorControls(MainScreenBuilder& build, ux_int32 listHeight);
	void initPalettes(MainScreenBuilder& build);
	Outcome handleButton(ux_int32 controlID, const UxEvent& event);
};

#endif
