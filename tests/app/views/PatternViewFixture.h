// A pattern view on a memory screen over a song of 3 patterns in 3 orders,
// with the document's pattern editor attached and an owner that answers
// its notices: the default view is 320 x 121 at (0, 0) in the tiny font,
// prospective, scroll mode 2, with focus.
#ifndef QUIBBTEST_TRACKER_PATTERNVIEWFIXTURE_H
#define QUIBBTEST_TRACKER_PATTERNVIEWFIXTURE_H

#include "support/formats/SongBuilder.h"
#include "ui/support/AnsweringListener.h"
#include "ui/support/ScreenFixture.h"

#include "app/views/PatternEditorControl.h"

#include <gtest/gtest.h>

#include <vector>

class PatternViewFixture
{
public:
	explicit PatternViewFixture(std::vector<qb_uword> rows = {64, 64, 64}, ux_int32 bpp = 32,
	                            UxSize size = UxSize(320, 121), qb_uword channels = 8);

	void attach(qb_sint32 patternIndex, ux_int32 order);
	void focus(bool focused);
	void paint();
	// Whether the pixel holds what the device stores for the colour.
	::testing::AssertionResult hasColor(ux_int32 x, ux_int32 y, const UxColor& color) const;

	SongBuilder song;
	PatternEditor editor;
	AnsweringListener owner;
	ScreenFixture stage;
	PatternEditorControl* view;
};

#endif
