// The sample editor over one sample of the tests' choosing, with the state
// a step must restore (values, length, loop, type) and a check that undo
// and redo give back both sides of the last step.
#ifndef QUIBBTEST_EDITING_SAMPLETOOLSFIXTURE_H
#define QUIBBTEST_EDITING_SAMPLETOOLSFIXTURE_H

#include "SampleEditorFixture.h"

#include "support/formats/SampleTesting.h"

#include "editing/FilterParameters.h"

#include <initializer_list>
#include <ostream>

struct SampleState
{
	Values values;
	qb_uint32 length;
	qb_uint32 loopStart;
	qb_uint32 loopLength;
	qb_ubyte type;

	bool operator==(const SampleState& other) const
	{
		return values == other.values && length == other.length && loopStart == other.loopStart &&
			loopLength == other.loopLength && type == other.type;
	}
};

// The program-wide clipboard's contents as words, the value after the
// copied range included.
struct ClipState
{
	qb_sint32 length;
	Values words;

	bool operator==(const ClipState& other) const { return length == other.length && words == other.words; }
};

inline ClipState clipState()
{
	const SampleEditor::ClipBoard& clipBoard = SampleEditor::ClipBoard::getInstance();
	ClipState state{clipBoard.getLength(), {}};
	for (qb_sint32 i = 0; i <= clipBoard.getLength(); i++)
		state.words.push_back(clipBoard.getSampleWord(i));
	return state;
}

inline std::ostream& operator<<(std::ostream& out, const SampleState& state)
{
	out << "length " << state.length << ", loop [" << state.loopStart << ", +" << state.loopLength << "), type "
		<< (int)state.type << ", values";
	for (size_t i = 0; i < state.values.size() && i < 40; i++)
		out << ' ' << state.values[i];
	return out;
}

class SampleToolsFixture : public SampleEditorFixture
{
protected:
	// Sample 0 becomes these values with this loop, prepared for the
	// mixer, attached with no selection and no undo steps.
	void load(const Values& values, bool wide = false, qb_ubyte loopKind = 0, qb_uint32 loopStart = 0,
		qb_uint32 loopLength = 0)
	{
		XModule& module = song.module();
		TXMSample& edited = sample(0);
		if (edited.data)
			module.freeSampleMem(edited.data);
		edited.data = nullptr;
		if (!values.empty())
			fillSample(module, 0, values, wide);
		else
			edited.length = 0;
		edited.type = (qb_ubyte)((wide ? TXMSample::TYPE_16BIT : 0) | loopKind);
		edited.loopStart = loopStart;
		edited.loopLength = loopLength;
		edited.relativeNote = 0;
		edited.finetune = 0;
		module.postProcessSamples();
		attach(1);
		attach(0);
		editor.reset();
		attach(1);
		attach(0);
	}

	void select(qb_sint32 start, qb_sint32 end)
	{
		editor.selectionStart = start;
		editor.selectionEnd = end;
	}

	SampleState state() { return {valuesOf(sample(0)), sample(0).length, sample(0).loopStart, sample(0).loopLength, sample(0).type}; }

	// Undo gives `before` back, redo `after`.
	void checkUndoRedo(const SampleState& before, const SampleState& after, const std::string& name)
	{
		ASSERT_TRUE(editor.undo()) << name;
		EXPECT_EQ(before, state()) << name << " undone";
		ASSERT_TRUE(editor.redo()) << name;
		EXPECT_EQ(after, state()) << name << " redone";
	}

	static FilterParameters floats(std::initializer_list<float> values)
	{
		FilterParameters parameters((qb_sint32)values.size());
		qb_sint32 i = 0;
		for (float value : values)
			parameters.setParameter(i++, value);
		return parameters;
	}

	static FilterParameters ints(std::initializer_list<qb_sint32> values)
	{
		FilterParameters parameters((qb_sint32)values.size());
		qb_sint32 i = 0;
		for (qb_sint32 value : values)
			parameters.setParameter(i++, value);
		return parameters;
	}

	static Values ramp(qb_sint32 count, qb_sint32 scale = 1)
	{
		Values values;
		for (qb_sint32 i = 0; i < count; i++)
			values.push_back(((i * 7) % 101 - 50) * scale);
		return values;
	}
};

#endif
