// One 160x118 page of the configuration screen: its controls in a
// container of their own (placed by the screen), their refresh from the
// live settings, and what a change of each of them stores. The page is
// the listener of its controls and hands their events to the screen,
// which gives them back to the page they belong to.
#ifndef TRACKER_TABPAGE_H
#define TRACKER_TABPAGE_H

#include "app/screen/MainScreenBuilder.h"
#include "base/EventListenerInterface.h"
#include "base/UxEvent.h"

#include <initializer_list>

class ModuleEditor;
class SectionSettings;
class TrackerSettingsDatabase;
class UxCheckBox;
class UxControl;
class UxRadioGroup;
class UxScreen;
class UxSlider;
class UxTransparentContainer;

class TabPage : public EventListenerInterface
{
public:
	static constexpr ux_int32 WIDTH = 160;
	static constexpr ux_int32 HEIGHT = 118;
	// The sliders' bar lengths: an eighth and a quarter of the track.
	static constexpr ux_int32 BAR_EIGHTH = 8192;
	static constexpr ux_int32 BAR_QUARTER = 16384;

	// What a change of one of the page's controls asks of the screen.
	enum Outcome
	{
		NotOnPage,
		RefreshPages,
		NoRefresh
	};

	TabPage(ux_int32 id, SectionSettings& screen);
	~TabPage() override;

	TabPage(const TabPage&) = delete;
	TabPage& operator=(const TabPage&) = delete;

	// To the screen's handleEvent, with its result.
	int handleEvent(UxObject* sender, UxEvent* event) override;
	// Builds the container (the page's id, at (0, 0)) and the controls.
	virtual void init(UxScreen* screen) = 0;
	virtual void update(UxScreen* screen, TrackerSettingsDatabase* database, ModuleEditor& editor) = 0;
	// A command (28), a repeat (30), a selection (32) or a value (33) of a
	// control; NotOnPage for a control that is not the page's.
	virtual Outcome handleControl(UxControl& control, const UxEvent& event) = 0;

	ux_int32 getID() const { return id; }
	UxTransparentContainer* getContainer() const { return container; }
	bool isVisible() const { return visible; }
	void setVisible(bool shown) { visible = shown; }

	// A check box that shows a setting and stores its state.
	struct CheckBoxKey
	{
		ux_int32 id;
		const char* key;
	};

protected:
	ux_int32 id;
	SectionSettings& screen;
	UxTransparentContainer* container;
	bool visible;

	// The page's container, and a builder that adds to it.
	MainScreenBuilder beginPage(UxScreen* uxScreen);
	// Shadowed labels, underlined; in the tiny font.
	UxStaticText* heading(MainScreenBuilder& build, const UxPoint& at, const UxString& text);
	UxStaticText* tinyLabel(MainScreenBuilder& build, ux_int32 labelID, const UxPoint& at, const UxString& text);
	UxCheckBox* checkBox(MainScreenBuilder& build, ux_int32 boxID, const UxPoint& at);
	UxSlider* slider(MainScreenBuilder& build, ux_int32 sliderID, const UxPoint& at, ux_int32 length,
	                 ux_uint32 maximum, ux_int32 barSize);
	// The items are measured in the group's font: tiny or the system font.
	UxRadioGroup* radioGroup(MainScreenBuilder& build, ux_int32 groupID, const UxPoint& at, const UxSize& size,
	                         std::initializer_list<const char*> items, bool tiny = false);
	void separator(MainScreenBuilder& build, const UxPoint& at, ux_int32 length);

	// The page's control of that id (it must be there).
	template<class Control>
	Control* find(ux_int32 controlID) const
	{
		return static_cast<Control*>(findControl(controlID));
	}
	UxControl* findControl(ux_int32 controlID) const;

	TrackerSettingsDatabase& settings() const;
	static ux_int32 valueOf(const TrackerSettingsDatabase& database, const char* key);
	void store(const char* key, ux_int32 value) const;
	// The text right-aligned in width characters; a longer one as it is.
	static UxString padded(const char* text, int width);
	// "%i%%", four characters wide.
	static UxString percentText(ux_int32 percent);
	// The value with its bar placed.
	static void showSliderValue(UxSlider& slider, ux_int32 value);

	// A box of the table: updated from its key, or its state stored.
	void updateCheckBoxes(const TrackerSettingsDatabase& database, std::initializer_list<CheckBoxKey> boxes) const;
	Outcome storeCheckBox(const UxControl& control, EEventDescriptor event,
	                      std::initializer_list<CheckBoxKey> boxes) const;
	// A "+" or "-" button: the key one up or down, kept in low..high.
	void stepKey(const char* key, ux_int32 step, ux_int32 low, ux_int32 high) const;
};

#endif
