// A sample editor over a song of three prepared samples (8-bit looped,
// 16-bit looped, 8-bit one-shot) with a listener that records its
// notifications, checks the critical-section rule and, like the document,
// prepares the samples for the mixer again on every NotificationChanges.
#ifndef QUIBBTEST_EDITING_SAMPLEEDITORFIXTURE_H
#define QUIBBTEST_EDITING_SAMPLEEDITORFIXTURE_H

#include "RecordingListener.h"

#include "support/formats/SongBuilder.h"
#include "support/files/TempDirectory.h"

#include "editing/SampleEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class PreparingListener : public RecordingListener
{
public:
	explicit PreparingListener(XModule& module) : module(module) {}

	void editorNotification(EditorBase* editor, EditorBase::EditorNotifications notification) override
	{
		RecordingListener::editorNotification(editor, notification);
		if (notification == EditorBase::NotificationChanges)
			module.postProcessSamples();
	}

private:
	XModule& module;
};

// An editor with tools of the tests' own, run through the real frame.
class ToolSampleEditor : public SampleEditor
{
public:
	// Multiplies the range by parameter 0 (a float).
	void tool_scale(const FilterParameters* parameters)
	{
		preFilter(static_cast<ToolHandler>(&ToolSampleEditor::tool_scale), parameters);
		prepareUndo();
		qb_sint32 from = 0;
		qb_sint32 to = 0;
		getToolRange(from, to);
		const float factor = parameters ? parameters->getParameterFloat(0) : 0.0f;
		for (qb_sint32 i = from; i < to; i++)
			setFloatSampleInWaveform(i, getFloatSampleFromWaveform(i) * factor);
		ranOver.push_back({from, to});
		finishUndo();
		postFilter();
	}

	// Reads the block's raw bytes, as resampling and mixing tools do.
	void tool_readRaw(const FilterParameters*)
	{
		preFilter(static_cast<ToolHandler>(&ToolSampleEditor::tool_readRaw), nullptr);
		prepareUndo();
		const TXMSample* edited = getSample();
		rawBytes.assign(edited->data, edited->data + edited->writableLength() * (edited->is16Bit() ? 2 : 1));
		finishUndo();
		postFilter();
	}

	// Puts a block of `parameter 0` values of `parameter 1` bytes each in
	// place of the sample's, as resampling and width conversion do.
	void tool_replace(const FilterParameters* parameters)
	{
		preFilter(nullptr, parameters);
		prepareUndo();
		TXMSample* edited = getSample();
		const qb_uint32 length = (qb_uint32)parameters->getParameterInt(0);
		const bool wide = parameters->getParameterInt(1) == 2;
		qb_ubyte* block = getModule()->allocSampleMem(length * (wide ? 2 : 1));
		if (block)
		{
			getModule()->freeSampleMem(edited->data, false);
			edited->data = block;
			edited->length = length;
			edited->type = (qb_ubyte)((edited->type & ~TXMSample::TYPE_16BIT) | (wide ? TXMSample::TYPE_16BIT : 0));
			for (qb_uint32 i = 0; i < length; i++)
				edited->setSampleValue(i, (qb_sint32)(i * 37 % 200) - 100);
			validate();
		}
		finishUndo();
		postFilter();
	}

	std::vector<std::pair<qb_sint32, qb_sint32>> ranOver;
	std::vector<qb_ubyte> rawBytes;
};

class SampleEditorFixture : public ::testing::Test
{
protected:
	static const int SAMPLES = 3;

	void SetUp() override
	{
		song.addInstrument(spec({10, -20, 30, -40, 50, -60, 70, -80}, false, 1, 2, 4));
		song.addInstrument(spec({1000, -2000, 3000, -4000, 5000, -6000}, true, 2, 1, 3));
		SongBuilder::SampleSpec once = spec({5, 6, 7, 8, 9}, false, 1, 0, 3);
		song.addInstrument(once);
		sample(2).type |= TXMSample::TYPE_ONCE_THEN_LOOP;
		listener.reset(new PreparingListener(song.module()));
		editor.addNotificationListener(listener.get());
		attach(0);
	}

	void TearDown() override { listener->checkClosed(); }

public:
	static SongBuilder::SampleSpec spec(const std::vector<qb_sint32>& values, bool wide, qb_ubyte loop,
		qb_uint32 loopStart, qb_uint32 loopLength)
	{
		SongBuilder::SampleSpec result;
		result.values = values;
		result.sixteenBit = wide;
		result.loopKind = loop;
		result.loopStart = loopStart;
		result.loopLength = loopLength;
		return result;
	}

protected:
	TXMSample& sample(int index) { return song.module().samples[index]; }
	void attach(int index) { editor.attachSample(&sample(index), &song.module()); }

	std::vector<qb_sint32> values(int index)
	{
		std::vector<qb_sint32> result;
		const TXMSample& edited = sample(index);
		for (qb_uint32 i = 0; i < edited.writableLength(); i++)
			result.push_back(edited.getSampleValue(i));
		return result;
	}

	void scale(float factor)
	{
		FilterParameters parameters(1);
		parameters.setParameter(0, factor);
		editor.tool_scale(&parameters);
	}

	std::vector<qb_ubyte> saveSong(const std::string& name)
	{
		const std::string path = directory.file(name);
		EXPECT_EQ(song.module().saveExtendedModule(path.c_str()), 0);
		return readFileBytes(path);
	}

	SongBuilder song;
	TempDirectory directory;
	// Declared before the editor, so that it outlives the editor's last
	// notification.
	std::unique_ptr<PreparingListener> listener;
	ToolSampleEditor editor;
};

#endif
