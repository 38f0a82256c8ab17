// Seeded runs of strokes, tools and block replacements (new length, new
// width) over three samples with attaches in between; afterwards undoing
// everything must give the saved song of the start byte for byte, and
// redoing everything the song of the end. Run under ASan as well.
#include "SampleEditorFixture.h"

#include <random>

namespace
{
	const int SEEDS = 20;
	const int OPERATIONS = 12;
}

TEST_F(SampleEditorFixture, UndoingAndRedoingEverythingGivesTheSavedSongs)
{
	for (int seed = 1; seed <= SEEDS; seed++)
	{
		std::mt19937 random((unsigned)seed);
		auto pick = [&random](int count) { return (int)(random() % (unsigned)count); };
		const std::vector<qb_ubyte> start = saveSong("start.xm");
		for (int operation = 0; operation < OPERATIONS; operation++)
		{
			attach(pick(SAMPLES));
			const qb_sint32 length = (qb_sint32)editor.getSample()->length;
			editor.selectionStart = pick(length + 2) - 1;
			editor.selectionEnd = pick(length + 2) - 1;
			switch (pick(3))
			{
			case 0:
				scale((float)pick(5) / 2.0f - 1.0f);
				break;
			case 1:
				editor.startDrawing();
				for (int i = 0; i < 3; i++)
					editor.drawSample(pick(length + 2) - 1, (float)pick(100) / 100.0f - 0.5f);
				editor.endDrawing();
				break;
			default:
			{
				FilterParameters parameters(2);
				parameters.setParameter(0, 1 + pick(12));
				parameters.setParameter(1, 1 + pick(2));
				editor.tool_replace(&parameters);
			}
			}
			listener->checkClosed();
		}
		const std::vector<qb_ubyte> end = saveSong("end.xm");
		for (int index = 0; index < SAMPLES; index++)
		{
			attach(index);
			while (editor.undo())
			{
			}
		}
		ASSERT_EQ(start, saveSong("undone.xm")) << "seed " << seed;
		for (int index = 0; index < SAMPLES; index++)
		{
			attach(index);
			while (editor.redo())
			{
			}
		}
		ASSERT_EQ(end, saveSong("redone.xm")) << "seed " << seed;
		for (int index = 0; index < SAMPLES; index++)
		{
			attach(index);
			while (editor.undo())
			{
			}
		}
		editor.reset();
	}
}
