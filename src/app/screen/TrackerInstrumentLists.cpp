/*
 * Fills the instrument and sample list boxes from a module editor, either the one given or, when
 * none is, the tracker's own. An instrument counts only when its index is at least 0 and below
 * both the song's instrument count and NUM_INSTRUMENTS.
 */
#include "app/screen/Tracker.h"

#include "editing/ModuleEditor.h"
#include "ui/UxListBox.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>

namespace
{
	constexpr unsigned NAME_LENGTH = 22;
}

bool Tracker::isSongInstrument(const ModuleEditor& document, ux_int32 index)
{
	// Negative indexes, such as -1 for the selection of an empty list, are never song instruments.
	const ux_int32 count = std::min<ux_int32>(document.getModule()->header.instrumentCount, ModuleEditor::NUM_INSTRUMENTS);
	return index >= 0 && index < count;
}

void Tracker::fillInstrumentListBox(UxListBox* listBox, ModuleEditor* document)
{
	const ModuleEditor& source = document ? *document : *moduleEditor;
	// The buffer holds NAME_LENGTH characters plus a terminator.
	char name[NAME_LENGTH + 1];
	for (ux_int32 i = 0; isSongInstrument(source, i); i++)
	{
		source.getInstrumentName(i, name, NAME_LENGTH);
		listBox->addItem(name);
	}
}

// An instrument the song does not have (a song without instruments has the
// selection -1) has no slots to list.
void Tracker::fillSampleListBox(UxListBox* listBox, ux_int32 instrument, ModuleEditor* document)
{
	const ModuleEditor& source = document ? *document : *moduleEditor;
	if (!isSongInstrument(source, instrument))
		return;
	char name[NAME_LENGTH + 1];
	for (ux_int32 slot = 0; slot < ModuleEditor::SLOTS_PER_INSTRUMENT; slot++)
	{
		source.getSampleName(instrument, slot, name, NAME_LENGTH);
		listBox->addItem(name);
	}
}
