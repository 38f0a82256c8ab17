// The quick options panel: the current player controller's play mode, its
// three play-mode options and the channels' default panning (through the
// panning dialog), and whether loading a module may switch the play mode.
// Everything but that last switch lives in the controller; the panel only
// shows and edits it. The keep-settings box is that switch's one store.
#ifndef TRACKER_SECTIONQUICKOPTIONS_H
#define TRACKER_SECTIONQUICKOPTIONS_H

#include "app/sections/SectionUpperLeft.h"

#include <memory>
#include <vector>

class DialogPanning;
class UxCheckBox;
class UxContainer;
class UxRadioGroup;

class SectionQuickOptions : public SectionUpperLeft
{
public:
	static constexpr ux_int32 CONTAINER_ID = 7000;

	enum ControlIDs
	{
		BUTTON_EXIT = 7001,
		RADIOGROUP_PLAYMODE = 7002,
		STATICTEXT_ALLOW_8XX = 7003,
		CHECKBOX_ALLOW_8XX = 7004,
		STATICTEXT_ALLOW_E8X = 7005,
		CHECKBOX_ALLOW_E8X = 7006,
		STATICTEXT_PITCH_LIMIT = 7007,
		CHECKBOX_PITCH_LIMIT = 7008,
		STATICTEXT_DEFAULT_PANNING = 7009,
		BUTTON_DEFAULT_PANNING = 7010,
		STATICTEXT_KEEP_SETTINGS = 7011,
		CHECKBOX_KEEP_SETTINGS = 7012
	};

	// The radio group's choices.
	enum Choices
	{
		ChoiceFastTracker2 = 0,
		ChoiceProTracker2 = 1,
		ChoiceProTracker3 = 2
	};

	explicit SectionQuickOptions(Tracker& tracker);
	~SectionQuickOptions() override;

	// Commands only (a held button's repeats do nothing), the play mode's
	// choice and the panning dialog's events.
	int handleEvent(UxObject* sender, UxEvent* event) override;
	// The first build also makes the panning dialog.
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	void show(bool shown) override;
	// The controller's play mode and options into the radio group and
	// the boxes.
	void update(bool repaint) override;
	// The Protracker-only controls usable under the Protracker modes only.
	void updateControlStates();

	// Loading a module keeps the play mode; false until the panel is built.
	bool keepSettings() const;
	// Sets the box without telling anyone or repainting; false, changing
	// nothing, until the panel is built.
	bool setKeepSettings(bool keep);

	// The controller's panning of the player channels, kept for a Cancel
	// of the panning dialog; put back only when one was kept.
	void saveOldPanning();
	void restoreOldPanning();

	DialogPanning* getDialogPanning() const { return dialogPanning.get(); }

private:
	std::vector<ux_uint8> savedPanning;
	UxCheckBox* keepSettingsBox;
	std::unique_ptr<DialogPanning> dialogPanning;

	UxContainer& panel() const;
	UxRadioGroup& playModeGroup() const;
	UxCheckBox& checkBox(ux_int32 id) const;
	void enableProTrackerControls(bool enabled);
	void choosePlayMode(ux_int32 choice);
	void setOption(ux_int32 boxID);
	void openPanningDialog();
	void handlePanningDialogEvent(const UxEvent& event);
};

#endif
