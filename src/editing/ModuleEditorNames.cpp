// Names of the document's instruments and samples, and the file names
// proposed for saving them.
#include "editing/ModuleEditor.h"

#include "editing/ModuleServices.h"
#include "editing/SampleEditor.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
const unsigned NAME_LENGTH = 22;
const char* const UNTITLED = "Untitled";
const char FILE_NAME_CHARACTERS[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_!.";
const int FILE_NAME_SOURCE = 32;

void readName(const char* field, char* buffer, unsigned length)
{
	XModule::convertStr(buffer, field, (qb_sint32)std::min(length, NAME_LENGTH), false);
}

void writeName(char* field, const char* text, unsigned length)
{
	const std::string name(text, strnlen(text, length));
	ModuleEditor::insertText(field, name.c_str(), (int)NAME_LENGTH);
}

// The name as a file name without its extension; empty when nothing of it
// can be one. Leading dots go: they would hide the saved file, which the
// file browsers then never list.
UxString proposal(const char* name)
{
	char text[FILE_NAME_SOURCE + 1];
	ModuleEditor::convertStr(text, name);
	const char* visible = text + std::strspn(text, ".");
	if (!*visible)
		return UxString();
	UxString base, extension;
	ModuleServices::splitExtension(UxString(visible), base, extension);
	return base;
}
}

int ModuleEditor::convertStr(char* dst, const char* src)
{
	int kept = 0;
	for (int i = 0; i < FILE_NAME_SOURCE && src[i]; i++)
	{
		if (std::strchr(FILE_NAME_CHARACTERS, src[i]))
			dst[kept++] = src[i];
	}
	dst[kept] = 0;
	return kept;
}

void ModuleEditor::getInstrumentName(int index, char* buffer, unsigned length) const
{
	if (isInstrument(index))
		readName(module->instruments[index].name, buffer, length);
	else
		buffer[0] = 0;
}

void ModuleEditor::getSampleName(int instrument, int slot, char* buffer, unsigned length) const
{
	if (const TXMSample* sample = slotSample(instrument, slot))
		readName(sample->name, buffer, length);
	else
		buffer[0] = 0;
}

void ModuleEditor::setInstrumentName(int index, const char* text, unsigned length)
{
	if (!isInstrument(index))
		return;
	writeName(module->instruments[index].name, text, length);
	changed = true;
}

void ModuleEditor::setSampleName(int instrument, int slot, const char* text, unsigned length)
{
	TXMSample* sample = slotSample(instrument, slot);
	if (!sample)
		return;
	writeName(sample->name, text, length);
	changed = true;
}

void ModuleEditor::setCurrentSampleName(const char* text, unsigned length)
{
	TXMSample* sample = sampleEditor->getSample();
	if (!sample)
		return;
	writeName(sample->name, text, length);
	changed = true;
}

const UxString& ModuleEditor::getInstrumentFileName(int index)
{
	instrumentFileName = isInstrument(index) ? proposal(module->instruments[index].name) : UxString();
	if (instrumentFileName.length() == 0)
		instrumentFileName = UNTITLED;
	return instrumentFileName;
}

const UxString& ModuleEditor::getSampleFileName(int instrument, int slot)
{
	const TXMSample* sample = slotSample(instrument, slot);
	sampleFileName = sample ? proposal(sample->name) : UxString();
	if (sampleFileName.length() == 0)
		sampleFileName = getInstrumentFileName(instrument);
	return sampleFileName;
}
