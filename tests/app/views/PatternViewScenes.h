// The scenes of the pattern view's pictures, shared by the golden tests and
// the real-window page: a song of 3 patterns (32, 64, 48 rows, 8 channels)
// filled on every third row, shown at its second order with the cursor on
// row 2, a play marker, channel 3 muted, a selection and both highlights.
#ifndef QUIBBTEST_TRACKER_PATTERNVIEWSCENES_H
#define QUIBBTEST_TRACKER_PATTERNVIEWSCENES_H

#include "support/formats/SongBuilder.h"

#include "app/views/PatternEditorControl.h"

#include <vector>

const std::vector<qb_uword> SCENE_ROWS = {32, 64, 48};

// Notes, instruments, volumes and effects on every third row of each
// channel, different per pattern.
void fillSceneSong(SongBuilder& song, int patterns);
// The song must have SCENE_ROWS; the view shows pattern 1 at order 1.
void setUpDefaultScene(SongBuilder& song, PatternEditor& editor, PatternEditorControl& view);

#endif
