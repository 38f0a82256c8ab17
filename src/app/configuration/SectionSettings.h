// The configuration screen, a full-width panel 148 px high at the bottom
// of the screen: ten pages in four groups ("I/O", "Layout", "Fonts",
// "Misc."), as many 160-px pages of the current group side by side as the
// width holds, "<" and ">" to scroll the group, and "Ok", "Apply" and
// "Cancel".
//
// The pages write the live settings at once; Ok and Apply apply what
// differs from the copy taken when the screen opened, Cancel makes that
// copy live again. The screen also keeps the colour editor's working
// state: the twenty editable colours, the colour being edited, its
// clipboard, the six predefined palettes and the colour files.
#ifndef TRACKER_SECTIONSETTINGS_H
#define TRACKER_SECTIONSETTINGS_H

#include "app/sections/SectionAbstract.h"
#include "app/settings/GlobalColorConfig.h"
#include "base/UxColor.h"
#include "editing/TMixerSettings.h"

#include <memory>
#include <string>
#include <vector>

class ColorPaletteContainer;
class TabPage;
class UxButton;
class UxListBox;
struct TColorPalette;

class SectionSettings : public SectionAbstract
{
public:
	static constexpr ux_int32 PANEL_HEIGHT = 148;
	static constexpr ux_int32 CONTAINER_ID = 3025;
	// The tab buttons are BUTTON_FIRST_TAB + group.
	static constexpr ux_int32 BUTTON_FIRST_TAB = 50;
	static constexpr ux_int32 BUTTON_PREVIOUS_PAGE = 58;
	static constexpr ux_int32 BUTTON_NEXT_PAGE = 66;
	static constexpr ux_int32 BUTTON_OK = 75;
	static constexpr ux_int32 BUTTON_APPLY = 76;
	static constexpr ux_int32 BUTTON_CANCEL = 77;
	// The screen's own dialogs.
	static constexpr ux_int32 DIALOG_RESTORE_PALETTES = 179;
	static constexpr ux_int32 DIALOG_AUDIO_DRIVER = 180;
	static constexpr ux_int32 DIALOG_RESAMPLER = 181;

	static constexpr ux_int32 NUM_GROUPS = 4;
	static constexpr ux_int32 PAGE_WIDTH = 160;
	// The colour entries: the editable colours and the spare ones the
	// palettes carry.
	static constexpr int NUM_COLORS = GlobalColorConfig::NUM_STORED_COLORS;

	explicit SectionSettings(Tracker& tracker);
	~SectionSettings() override;

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void showSection(bool shown) override;
	// At the bottom of the screen: init(0, H - 148).
	void init() override;
	void init(ux_int32 x, ux_int32 y) override;
	// Hiding the visible screen by any road but Ok and Cancel (another
	// panel, the main screen) cancels first: unconfirmed settings, a
	// switched driver and previewed colours never outlive the screen.
	void show(bool shown) override;
	// Lays out the current group and refreshes every page from the live
	// settings; nothing before the screen is built and shown.
	void update(bool repaint) override;

	// Between show(true) and show(false).
	bool isVisible() const { return visible; }
	Tracker& getTracker() const { return tracker; }

	// The group whose tab is pressed, with its first shown page.
	void showPage(ux_int32 group, ux_int32 firstPage);
	ux_int32 getCurrentGroup() const { return currentGroup; }
	ux_int32 getFirstShownPage() const { return firstShownPage; }
	// The pages in tab order, their containers holding their controls.
	const std::vector<std::unique_ptr<TabPage>>& getGroup(ux_int32 group) const;

	static ux_int32 getNumPredefinedColorPalettes();
	// The settings' text of a predefined palette; an index outside the
	// slots reads as an empty palette and stores nothing.
	UxString getEncodedPalette(ux_int32 index) const;
	void setEncodedPalette(ux_int32 index, const UxString& text);

	// Drops the changes not yet confirmed (the colours, the mixer and the
	// settings as they were when the screen was shown or last applied)
	// and hides the screen.
	void cancelSettings();

	// ----- The audio dialogs (SectionSettingsAudio.cpp).
	void showSelectDriverMessageBox();
	void showResamplerMessageBox();
	// The dialogs' Ok: the driver switched at once (the one in use stores
	// nothing), the resampler set at once.
	void storeAudioDriver(const UxString& name);
	void storeResampler(ux_int32 index);
	// The live settings' mixer settings; the driver name points into the
	// database.
	void saveCurrentMixerSettings(TMixerSettings& settings);
	const TMixerSettings& getMixerSnapshot() const { return mixerSnapshot; }

	// ----- The colour editor (SectionSettingsColors.cpp).
	// The colour number of the colour list's selected row.
	ux_int32 getColorIndex() const;
	const UxColor& getColorEntry(ux_int32 number) const { return colorEntries[number].color; }
	const char* getColorEntryName(ux_int32 number) const { return colorEntries[number].name; }
	// The colour list's rows, top to bottom, as colour numbers.
	ux_int32 getColorNumberOfRow(ux_int32 row) const { return rowMap[row]; }
	UxColor& getCurrentColor() { return currentColor; }
	// Null until the first "Copy".
	const UxColor* getColorClipboard() const { return colorClipboard.get(); }
	bool isStoreMode() const { return storeMode; }
	const UxString& getColorFileName() const { return colorFileName; }
	const TColorPalette& getRestorePoint() const { return *restorePoint; }

	void selectColorRow(ux_int32 row);
	// component 0 red, 1 green, 2 blue.
	void setCurrentColorComponent(ux_int32 component, ux_int32 value);
	void copyColor();
	// False (nothing changes) while the clipboard is empty.
	bool pasteColor();
	void darkenColor();
	void brightenColor();
	// The working colours on the whole screen at once; Cancel takes them
	// back.
	void previewColors();
	// Store mode on: the working colours into the slot; off: the slot's
	// colours into the working colours.
	void choosePredefinedPalette(ux_int32 index);
	void toggleStoreMode();
	void importCurrentColorPalette();
	void exportCurrentColorPalette();
	// The file name the export proposes: the last imported file's name
	// without directory and extension, with the colour files' extension.
	UxString exportFileName() const;
	void showRestorePaletteMessageBox();
	// Every predefined palette and the colours back to the built-in ones.
	void restorePalettes();

	// ----- The font pages' lists.
	void setColorList(UxListBox* list) { colorList = list; }
	void setFontLists(UxListBox* families, UxListBox* faces);
	UxListBox* getFontFamilyList() const { return fontFamilyList; }
	UxListBox* getFontFaceList() const { return fontFaceList; }
	// The faces of the family, in the toolkit's order.
	void enumerateFontFacesInListBox(ux_int32 family);

private:
	struct ColorEntry
	{
		const char* name;
		UxColor color;
	};

	UxContainer* frame;
	UxListBox* colorList;
	UxListBox* fontFamilyList;
	UxListBox* fontFaceList;
	UxColor currentColor;
	std::unique_ptr<UxColor> colorClipboard;
	bool visible;
	ux_int32 currentGroup;
	ux_int32 firstShownPage;
	std::vector<std::vector<std::unique_ptr<TabPage>>> pageGroups;
	ux_int32 firstShownPagePerGroup[NUM_GROUPS];
	ColorEntry colorEntries[NUM_COLORS];
	ux_int32 rowMap[NUM_COLORS];
	std::unique_ptr<ColorPaletteContainer> predefinedPalettes;
	std::unique_ptr<TColorPalette> restorePoint;
	bool storeMode;
	TMixerSettings mixerSnapshot;
	// The snapshot's own copy of the driver name.
	std::string snapshotDriverName;
	UxString colorFileName;
	// A mixer setting of the screen's failed: the mixer may be stopped.
	bool mixerSilenced;

	void createPages();
	void initFrame(ux_int32 x, ux_int32 y);
	UxButton* frameButton(ux_int32 id) const;
	void layOutPages();
	void stepPage(ux_int32 step);
	// Shows the screen; hides it without touching the settings.
	void open();
	void hide();
	// Ok (then hidden) and Apply (kept open, the copy renewed).
	void commit(bool close);
	bool handleFrameCommand(ux_int32 id, bool repeat);
	void paintStoreButton();

	// SectionSettingsAudio.cpp.
	void takeMixerSnapshot();
	void restoreCurrentMixerSettings();
	static bool sameMixerSettings(const TMixerSettings& a, const TMixerSettings& b);
	// False when the mixer could not take them (system message 0 shown).
	bool applyMixerSettingsNow(const TMixerSettings& settings);

	// SectionSettingsColors.cpp.
	void initColorEntries();
	void saveCurrentGlobalPalette();
	void restoreCurrentGlobalPalette();
	void updateColors();
	void storeCurrentPaletteToDatabase();
	TColorPalette workingPalette() const;
	// Entries below both the palette's count and the entries' number.
	void takeColors(const TColorPalette& palette);
	void currentColorFromSelection();
	void currentColorToSelection();
	void scaleCurrentColor(float factor);
};

#endif
