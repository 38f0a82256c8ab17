/*
 * Every preview ends in the first playSample overload. That overload drops notes at or past
 * NUM_NOTES and samples without data or frames before the controller is called. The instrument
 * overloads find a sample through the document's note map and slot table. The current-sample
 * overloads read the sample editor, and the selection variant turns its selection into a clamped,
 * ordered range.
 */
#include "editing/SamplePlayer.h"

#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"
#include "editing/SampleEditor.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>

namespace
{
bool isPlayable(const TXMSample& sample)
{
	// A sample is playable only with both a data pointer and at least one frame; either alone is
	// not enough.
	return sample.data && sample.length > 0;
}
}

void SamplePlayer::playSample(const TXMSample& sample, unsigned note, int start, int end)
{
	if (note >= (unsigned)ModuleEditor::NUM_NOTES || !isPlayable(sample))
		return;
	const bool whole = start == -1 && end == -1;
	// Any range other than -1/-1 must be non-empty: start 10, end 10 plays nothing.
	if (!whole && start >= end)
		return;
	controller.playSample(sample, (int)note, start, end);
}

void SamplePlayer::playSample(int instrument, int slot, unsigned note)
{
	if (const TXMSample* sample = document.slotSample(instrument, slot))
		playSample(*sample, note);
}

void SamplePlayer::playSample(int instrument, unsigned note)
{
	const qb_ubyte* map = document.getSampleTable(instrument);
	// The map is indexed by note, so the range check must come before the read; map[note] is the
	// slot for that note.
	if (map && note < (unsigned)ModuleEditor::NUM_NOTES)
		playSample(instrument, map[note], note);
}

void SamplePlayer::playCurrentSample(unsigned note)
{
	if (const TXMSample* sample = document.getSampleEditor()->getSample())
		playSample(*sample, note);
}

void SamplePlayer::playCurrentSampleSelectionRange(unsigned note)
{
	const SampleEditor& editor = *document.getSampleEditor();
	const TXMSample* sample = editor.getSample();
	// Both ends negative means there is no selection, so nothing plays.
	if (!sample || (editor.selectionStart < 0 && editor.selectionEnd < 0))
		return;
	// The length is capped at the largest int, so the cast cannot wrap to a negative bound.
	const int length = (int)std::min<qb_uint32>(sample->length, 0x7FFFFFFF);
	// The ends may come in either order and past the sample. A selection 900..100 on a 500-frame
	// sample gives lower 100 and upper 500.
	const int lower = std::clamp(std::min(editor.selectionStart, editor.selectionEnd), 0, length);
	const int upper = std::clamp(std::max(editor.selectionStart, editor.selectionEnd), 0, length);
	playSample(*sample, note, lower, upper);
}

void SamplePlayer::stopSamplePlayback()
{
	controller.stopSample();
}
