// Previews of a sample, of an instrument's slot or of the sample editor's
// selection on the document's preview channel. Notes are 0-based here: the
// controller plays note + 1. A request that names nothing playable (an
// instrument, slot or note outside the document's table, an empty range)
// starts nothing, so no zero-length voice ever reaches the mixer.
#ifndef TRACKER_EDITING_SAMPLEPLAYER_H
#define TRACKER_EDITING_SAMPLEPLAYER_H

class ModuleEditor;
class PlayerController;
struct TXMSample;

class SamplePlayer
{
public:
	SamplePlayer(ModuleEditor& document, PlayerController& controller) : document(document), controller(controller) {}

	// start and end both -1: the whole sample with its loop; else start..end
	// once.
	void playSample(const TXMSample& sample, unsigned note, int start = -1, int end = -1);
	void playSample(int instrument, int slot, unsigned note);
	// The slot the instrument's note map gives for the note.
	void playSample(int instrument, unsigned note);
	void playCurrentSample(unsigned note);
	void playCurrentSampleSelectionRange(unsigned note);
	void stopSamplePlayback();

private:
	ModuleEditor& document;
	PlayerController& controller;
};

#endif
