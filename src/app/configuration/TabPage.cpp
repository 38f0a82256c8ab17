/*
 * Builds a configuration page's container and standard controls, finds controls again by id, reads
 * and writes integer settings, formats values, and handles check boxes from a table. A page's init
 * must call beginPage first: it creates the container that findControl searches, and returns the
 * builder the other helpers add to. Events from the controls are passed on to the screen. The
 * store helpers report an Outcome that tells the caller whether the pages need a refresh.
 */
#include "app/configuration/TabPage.h"

#include "app/configuration/SectionSettings.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "app/settings/TrackerSettingsDatabase.h"
#include "quibbplay/core/BasicTypes.h"
#include "ui/UxCheckBox.h"
#include "ui/UxFont.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxSeperator.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"
#include "ui/UxTransparentContainer.h"
#include "base/UxDictionaryKey.h"

#include <algorithm>
#include <cstdio>

namespace
{
	// Radio groups leave this much more between their rows.
	constexpr ux_uint32 RADIO_ROW_SPACING = 5;
	// Wide enough for "100%"; "50%" becomes " 50%".
	constexpr int PERCENT_WIDTH = 4;
}

// The container stays null until beginPage runs.
TabPage::TabPage(ux_int32 id, SectionSettings& screen) :
	id(id),
	screen(screen),
	container(nullptr),
	visible(false)
{
}

TabPage::~TabPage() = default;

int TabPage::handleEvent(UxObject* sender, UxEvent* event)
{
	// The page listens to its own controls, so each of their events goes on to the screen.
	return screen.handleEvent(sender, event);
}

MainScreenBuilder TabPage::beginPage(UxScreen* uxScreen)
{
	MainScreenBuilder build(uxScreen, this);
	container = static_cast<UxTransparentContainer*>(
		build.beginTransparentContainer(id, UxPoint(0, 0), UxSize(WIDTH, HEIGHT)));
	return build;
}

UxStaticText* TabPage::heading(MainScreenBuilder& build, const UxPoint& at, const UxString& text)
{
	// Id 0 and no listener: the heading sends no events to the page.
	return build.add(new UxStaticText(0, build.getScreen(), nullptr, at, text, true, true));
}

UxStaticText* TabPage::tinyLabel(MainScreenBuilder& build, ux_int32 labelID, const UxPoint& at,
                                 const UxString& text)
{
	UxStaticText* label = build.label(labelID, at, text);
	label->setFont(UxFont::getFont(UxFont::FONT_TINY));
	// The extent is recalculated because the font changed after the label was built.
	label->calcExtent();
	return label;
}

// Made ticked, as every box of the pages; the first refresh sets it.
UxCheckBox* TabPage::checkBox(MainScreenBuilder& build, ux_int32 boxID, const UxPoint& at)
{
	return build.add(new UxCheckBox(boxID, build.getScreen(), this, at, true));
}

UxSlider* TabPage::slider(MainScreenBuilder& build, ux_int32 sliderID, const UxPoint& at, ux_int32 length,
                          ux_uint32 maximum, ux_int32 barSize)
{
	// The slider runs from 0 to maximum.
	UxSlider* control = build.add(new UxSlider(sliderID, build.getScreen(), this, at, length, true));
	control->setMinValue(0);
	control->setMaxValue(maximum);
	control->setBarSize(barSize, false);
	return control;
}

UxRadioGroup* TabPage::radioGroup(MainScreenBuilder& build, ux_int32 groupID, const UxPoint& at,
                                  const UxSize& size, std::initializer_list<const char*> items, bool tiny)
{
	UxRadioGroup* group = build.add(new UxRadioGroup(groupID, build.getScreen(), this, at, size, RADIO_ROW_SPACING));
	group->setColor(&TrackerConfig::colorThemeMain);
	if (tiny)
		group->setFont(UxFont::getFont(UxFont::FONT_TINY));
	for (const char* item : items)
		group->addItem(item);
	return group;
}

void TabPage::separator(MainScreenBuilder& build, const UxPoint& at, ux_int32 length)
{
	build.add(new UxSeperator(0, build.getScreen(), at, (ux_uint32)length, TrackerConfig::colorThemeMain, true));
}

UxControl* TabPage::findControl(ux_int32 controlID) const
{
	// Before beginPage, and for an id the page lacks, the lookup yields null and the assertion
	// fails.
	UxControl* control = container ? container->getControlByID(controlID) : nullptr;
	QB_ASSERT(control != nullptr);
	return control;
}

TrackerSettingsDatabase& TabPage::settings() const
{
	return *screen.getTracker().getSettingsDatabase();
}

// Every key the pages show is among the defaults; a missing one reads 0.
ux_int32 TabPage::valueOf(const TrackerSettingsDatabase& database, const char* key)
{
	const UxDictionaryKey* stored = database.restore(key);
	return stored ? stored->getIntValue() : 0;
}

void TabPage::store(const char* key, ux_int32 value) const
{
	settings().store(key, (ux_uint32)value);
}

UxString TabPage::padded(const char* text, int width)
{
	char line[64];
	// %*s pads on the left up to width; padded("50%", 4) gives " 50%". Output is cut at 63
	// characters.
	std::snprintf(line, sizeof(line), "%*s", width, text);
	return line;
}

UxString TabPage::percentText(ux_int32 percent)
{
	char text[32];
	std::snprintf(text, sizeof(text), "%i%%", percent);
	return padded(text, PERCENT_WIDTH);
}

void TabPage::showSliderValue(UxSlider& slider, ux_int32 value)
{
	// Negative values become 0 before the unsigned conversion.
	slider.setCurrentValue((ux_uint32)std::max(0, value));
}

void TabPage::updateCheckBoxes(const TrackerSettingsDatabase& database,
                               std::initializer_list<CheckBoxKey> boxes) const
{
	// A box is ticked when its key reads non-zero.
	for (const CheckBoxKey& box : boxes)
		find<UxCheckBox>(box.id)->checkIt(valueOf(database, box.key) != 0);
}

TabPage::Outcome TabPage::storeCheckBox(const UxControl& control, EEventDescriptor event,
                                        std::initializer_list<CheckBoxKey> boxes) const
{
	for (const CheckBoxKey& box : boxes)
	{
		// Only the table entry with the control's id counts. A control absent from the table gives
		// NotOnPage, so the caller can look elsewhere.
		if (control.getID() != box.id)
			continue;
		// Other events on a listed box are consumed without storing anything.
		if (event != EventAction)
			return NoRefresh;
		store(box.key, static_cast<const UxCheckBox&>(control).isChecked() ? 1 : 0);
		return RefreshPages;
	}
	return NotOnPage;
}

void TabPage::stepKey(const char* key, ux_int32 step, ux_int32 low, ux_int32 high) const
{
	// The stored value is clamped after the step: value 16, step +1 and high 16 stays 16. A
	// missing key counts as 0.
	store(key, std::max(low, std::min(high, valueOf(settings(), key) + step)));
}
