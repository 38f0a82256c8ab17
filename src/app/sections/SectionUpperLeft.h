// The base of the panels that take the place of the bottom bar and the
// lower page: a full-width panel 118 px high at the bottom of the screen,
// with the pattern view ending above it while it is shown.
#ifndef TRACKER_SECTIONUPPERLEFT_H
#define TRACKER_SECTIONUPPERLEFT_H

#include "app/sections/SectionAbstract.h"

class SectionUpperLeft : public SectionAbstract
{
public:
	// Upper panels keep this width whatever the screen's.
	static constexpr ux_int32 PANEL_WIDTH = 320;
	static constexpr ux_int32 PANEL_HEIGHT = 118;

	explicit SectionUpperLeft(Tracker& tracker, UxDialogBase* messageBox = nullptr,
	                          DialogResponder* responder = nullptr);

	// Shows or hides the panel's container.
	void showSection(bool shown) override;
	// The panel at the bottom of the screen: init(0, H - 118).
	void init() override;
	using SectionAbstract::init;
	// Builds the panel on first use; shown, the bottom bar, the page and
	// the lists give way to it and the pattern view ends above it (and
	// above a visible on-screen keyboard); hidden, they come back.
	void show(bool shown) override;

	UxControl* getSectionContainer() const { return sectionContainer; }

protected:
	// The control that stands for the whole panel; null until built.
	UxControl* sectionContainer;

	// For the panels whose controls come later: an empty hidden container
	// of the panel's size at (x, y), so that showing and hiding work.
	void initEmptyPanel(ux_int32 id, ux_int32 x, ux_int32 y);
	// Paints and pushes the panel when asked to and built.
	void paintPanel(bool repaint);

private:
	void fitPatternViewAbove();
};

#endif
