// The sample tools' dialogs: each opens filled with the values entered
// last time (or the defaults), and Ok runs the tool with the dialog's
// values, which are then remembered. One dialog at a time: the next one
// replaces it.
#include "app/views/SampleEditorControl.h"

#include "app/dialogs/DialogEQ.h"
#include "app/dialogs/DialogGroupSelection.h"
#include "app/dialogs/DialogResample.h"
#include "app/dialogs/DialogWithValues.h"
#include "editing/FilterParameters.h"
#include "editing/SampleEditor.h"

#include <algorithm>

namespace
{
// Short aliases for the responder class, whose tool-type enum every table and switch below uses,
// and for the remembered-values type.
typedef SampleEditorControl::ToolHandlerResponder R;
typedef SampleEditorControlLastValues LastValues;

// Dialogs take percentages while the tools take fractions, so each percent value is divided by
// this: 50 entered becomes 0.5.
constexpr float PERCENT = 100.0f;
constexpr float SIZE_MINIMUM = 3.0f;
// Upper bound of both size fields; truncatedSize clamps a returned size to the same bound.
constexpr float SIZE_MAXIMUM = (float)0x9FFFFF;
constexpr float VOLUME_MINIMUM = -10000.0f;
constexpr float VOLUME_MAXIMUM = 10000.0f;
constexpr float DC_OFFSET_MAXIMUM = 100.0f;
constexpr float WAVEFORM_VOLUME_MAXIMUM = 1000.0f;
constexpr float PERIODS_MAXIMUM = 1000.0f;
constexpr ux_int32 SIZE_DECIMALS = 0;
constexpr ux_int32 PERCENT_DECIMALS = 2;
constexpr ux_int32 PERIODS_DECIMALS = 1;
constexpr float DEFAULT_SIZE = 100.0f;
constexpr float DEFAULT_PERIODS = 1.0f;
// Bit depth passed to the new-sample tool, chosen from whether the editor's current sample is
// 16-bit.
constexpr qb_sint32 BITS_8 = 8;
constexpr qb_sint32 BITS_16 = 16;

// What a value dialog shows: its title and one or two captioned values,
// each with its range, decimals and default.
struct ValueField
{
	const char* caption;
	float minimum;
	float maximum;
	ux_int32 decimals;
	float defaultValue;
};

struct ValueDialogLayout
{
	R::SampleToolTypes type;
	const char* title;
	ValueField one;
	ValueField two;
};

// One entry per tool that uses a value dialog. The square, triangle and sawtooth generators have
// no entry of their own and reuse the sine entry through valueDialogLayout. An empty second field
// is zero-initialised, so its caption is null and the dialog shows only one value.
const ValueDialogLayout VALUE_DIALOGS[] = {
	{R::SampleToolTypeNew, "Create new sample" "\xEF",
	 {"Enter size in samples:", SIZE_MINIMUM, SIZE_MAXIMUM, SIZE_DECIMALS, DEFAULT_SIZE}, {}},
	{R::SampleToolTypeVolume, "Boost sample volume" "\xEF",
	 {"Enter new volume in percent:", VOLUME_MINIMUM, VOLUME_MAXIMUM, PERCENT_DECIMALS, PERCENT}, {}},
	{R::SampleToolTypeFade, "Fade sample" "\xEF",
	 {"Enter start volume in percent:", VOLUME_MINIMUM, VOLUME_MAXIMUM, PERCENT_DECIMALS, PERCENT},
	 {"Enter end volume in percent:", VOLUME_MINIMUM, VOLUME_MAXIMUM, PERCENT_DECIMALS, PERCENT}},
	{R::SampleToolTypeDCOffset, "DC offset" "\xEF",
	 {"Enter offset in percent [-100..100]", -DC_OFFSET_MAXIMUM, DC_OFFSET_MAXIMUM, PERCENT_DECIMALS, 0.0f}, {}},
	{R::SampleToolTypeGenerateSilence, "Insert silence" "\xEF",
	 {"Enter size in samples:", SIZE_MINIMUM, SIZE_MAXIMUM, SIZE_DECIMALS, DEFAULT_SIZE}, {}},
	{R::SampleToolTypeGenerateSine, "Generate waveform" "\xEF",
	 {"Volume in percent:", -WAVEFORM_VOLUME_MAXIMUM, WAVEFORM_VOLUME_MAXIMUM, PERCENT_DECIMALS, PERCENT},
	 {"Number of periods:", 0.0f, PERIODS_MAXIMUM, PERIODS_DECIMALS, DEFAULT_PERIODS}},
};

// Counts as a generator every type whose enum value lies from Sine through Sawtooth inclusive, so
// it depends on those waveform types being declared next to each other.
bool isGenerator(R::SampleToolTypes type)
{
	return type >= R::SampleToolTypeGenerateSine && type <= R::SampleToolTypeGenerateSawtooth;
}

// Linear search after mapping generator types to the sine key. Null means the type has no value
// dialog: openValueDialog then opens nothing, and runTool returns false.
const ValueDialogLayout* valueDialogLayout(R::SampleToolTypes type)
{
	const R::SampleToolTypes key = isGenerator(type) ? R::SampleToolTypeGenerateSine : type;
	for (const ValueDialogLayout& layout : VALUE_DIALOGS)
	{
		if (layout.type == key)
			return &layout;
	}
	return nullptr;
}

// The remembered values a value dialog starts from (null: none kept).
void rememberedValues(const LastValues& last, R::SampleToolTypes type, const ux_int32*& integer, const float*& one,
                      const float*& two)
{
	// All three are reset first, so a field without a remembered value stays null. New and Silence
	// hand back an integer size for field one. Only types with a layout get here, so the default
	// branch serves the generators.
	integer = nullptr;
	one = two = nullptr;
	switch (type)
	{
	case R::SampleToolTypeNew:
		integer = &last.newSampleSize;
		break;
	case R::SampleToolTypeVolume:
		one = &last.boostSampleVolume;
		break;
	case R::SampleToolTypeFade:
		one = &last.fadeSampleVolumeStart;
		two = &last.fadeSampleVolumeEnd;
		break;
	case R::SampleToolTypeDCOffset:
		one = &last.DCOffset;
		break;
	case R::SampleToolTypeGenerateSilence:
		integer = &last.silenceSize;
		break;
	default:
		one = &last.waveFormVolume;
		two = &last.waveFormNumPeriods;
		break;
	}
}

// Priority is the remembered integer, then the remembered float, then the field's default. The
// result is clamped to the field's range: a remembered volume of 20000 opens as 10000, and an
// unset size opens as 100.
float startValue(const ValueField& field, const ux_int32* integer, const float* real)
{
	float value = field.defaultValue;
	if (integer && *integer != LastValues::INT_NOT_SET)
		value = (float)*integer;
	else if (real && *real != LastValues::FLOAT_NOT_SET)
		value = *real;
	return std::min(std::max(value, field.minimum), field.maximum);
}

// Maps a waveform type to the SampleEditor member that generates it. Any type not matched, sine
// included, gets the sine generator.
SampleEditor::ToolHandler generator(R::SampleToolTypes type)
{
	switch (type)
	{
	case R::SampleToolTypeGenerateSquare:
		return &SampleEditor::tool_generateSquare;
	case R::SampleToolTypeGenerateTriangle:
		return &SampleEditor::tool_generateTriangle;
	case R::SampleToolTypeGenerateSawtooth:
		return &SampleEditor::tool_generateSawtooth;
	default:
		return &SampleEditor::tool_generateSine;
	}
}

// What the value a dialog returned becomes for a tool that counts values.
qb_sint32 truncatedSize(float value)
{
	// The negated comparison catches NaN as well as values below the minimum, and both become 3.
	// Larger values are clamped to the maximum, and the cast drops the fraction, so 99.7 becomes
	// 99.
	if (!(value >= SIZE_MINIMUM))
		return (qb_sint32)SIZE_MINIMUM;
	return (qb_sint32)std::min(value, SIZE_MAXIMUM);
}
}

// --- opening ------------------------------------------------------------------

bool SampleEditorControl::invokeToolParameterDialog(SampleToolTypes type)
{
	// Reset to null so that a type with no dialog leaves nothing to show and gives runTool nothing
	// to match.
	delete toolDialog;
	toolDialog = nullptr;
	// The responder keeps the type so that ActionOkay can hand it to invokeTool once the dialog is
	// confirmed.
	toolHandlerResponder->setToolType(type);
	switch (type)
	{
	case R::SampleToolTypeResample:
		openResampleDialog();
		break;
	case R::SampleToolTypeEQ3Band:
	case R::SampleToolTypeEQ10Band:
		openEQDialog(type == R::SampleToolTypeEQ10Band);
		break;
	case R::SampleToolTypeGenerateNoise:
		openNoiseDialog();
		break;
	default:
		openValueDialog(type);
		break;
	}
	if (toolDialog)
		toolDialog->show(true);
	// Returns true whether or not a dialog was created.
	return true;
}

void SampleEditorControl::openValueDialog(SampleToolTypes type)
{
	const ValueDialogLayout* layout = valueDialogLayout(type);
	if (!layout)
		return;
	// A second field with a null caption selects the one-value style.
	const bool twoValues = layout->two.caption != nullptr;
	const DialogWithValues::ValueStyles style =
		twoValues ? DialogWithValues::ValueStyleEnterTwoValues : DialogWithValues::ValueStyleEnterOneValue;
	DialogWithValues* dialog =
		new DialogWithValues(screen, toolHandlerResponder, UxDialogBase::SYSTEM_DIALOG_ID, layout->title, style);
	toolDialog = dialog;
	const ux_int32* integer;
	const float *one, *two;
	rememberedValues(lastValues, type, integer, one, two);
	dialog->setValueOneCaption(layout->one.caption);
	dialog->setValueOneRange(layout->one.minimum, layout->one.maximum, layout->one.decimals);
	dialog->setValueOne(startValue(layout->one, integer, one));
	if (twoValues)
	{
		dialog->setValueTwoCaption(layout->two.caption);
		dialog->setValueTwoRange(layout->two.minimum, layout->two.maximum, layout->two.decimals);
		// The second field has no integer form, so only a remembered float or the default can fill
		// it.
		dialog->setValueTwo(startValue(layout->two, nullptr, two));
	}
	dialog->updateListBoxes();
}

// The sample's own rate and length; the resampler and the flag as last
// chosen.
void SampleEditorControl::openResampleDialog()
{
	// The dialog is stored before the sample check, so with no sample it is still shown, with only
	// its own defaults.
	DialogResample* dialog = new DialogResample(screen, toolHandlerResponder, UxDialogBase::SYSTEM_DIALOG_ID);
	toolDialog = dialog;
	const TXMSample* sample = sampleEditor ? sampleEditor->getSample() : nullptr;
	if (!sample)
		return;
	// Without a remembered resampler, the dialog keeps its own default choice.
	if (lastValues.resampleInterpolationType != LastValues::INT_NOT_SET)
		dialog->setResampler(lastValues.resampleInterpolationType);
	dialog->setAdjustFtAndRelnote(lastValues.adjustFtAndRelnote);
	dialog->setRelNote(sampleEditor->getRelNoteNum());
	dialog->setFineTune(sampleEditor->getFinetune());
	dialog->setSize(sample->length);
}

void SampleEditorControl::openEQDialog(bool tenBands)
{
	DialogEQ* dialog = new DialogEQ(screen, toolHandlerResponder, UxDialogBase::SYSTEM_DIALOG_ID,
	                                tenBands ? DialogEQ::EQNumBands10 : DialogEQ::EQNumBands3);
	toolDialog = dialog;
	// Band values are filled in only after an EQ run of the same band count has stored them. The
	// loop reads as many values as the dialog reports bands.
	const bool present = tenBands ? lastValues.hasEQ10BandValues : lastValues.hasEQ3BandValues;
	const float* values = tenBands ? lastValues.EQ10BandValues : lastValues.EQ3BandValues;
	if (!present)
		return;
	for (ux_uint32 band = 0; band < dialog->getNumBands(); band++)
		dialog->setBandParam(band, values[band]);
}

void SampleEditorControl::openNoiseDialog()
{
	// The order matters: the index the dialog returns within these choices is what runTool passes
	// as the noise type.
	UxSimpleVector<UxString> choices(true);
	choices.add(new UxString("White"));
	choices.add(new UxString("Pink"));
	choices.add(new UxString("Brown"));
	toolDialog = new DialogGroupSelection(screen, toolHandlerResponder, UxDialogBase::SYSTEM_DIALOG_ID,
	                                      "Select noise type" "\xEF", choices);
}

// --- running ------------------------------------------------------------------

bool SampleEditorControl::invokeTool(SampleToolTypes type)
{
	// runTool dereferences sampleEditor without a check, so this guard must come before it.
	if (!sampleEditor || !sampleEditor->getSample())
		return false;
	return runTool(type);
}

bool SampleEditorControl::runTool(SampleToolTypes type)
{
	SampleEditor& editor = *sampleEditor;
	// The tool is picked by the stored dialog's dynamic type, and the requested type must match
	// it. A mismatch returns false and runs nothing.
	if (DialogResample* dialog = dynamic_cast<DialogResample*>(toolDialog))
	{
		if (type != R::SampleToolTypeResample)
			return false;
		// The resampler and flag are remembered before the run, so the next resample dialog opens
		// with them.
		lastValues.resampleInterpolationType = dialog->getResampler();
		lastValues.adjustFtAndRelnote = dialog->getAdjustFtAndRelnote();
		// Three parameters: the dialog's rate, the resampler index, and the flag as 1 or 0.
		FilterParameters parameters(3);
		parameters.setParameter(0, dialog->getC4Speed());
		parameters.setParameter(1, (qb_sint32)dialog->getResampler());
		parameters.setParameter(2, (qb_sint32)(dialog->getAdjustFtAndRelnote() ? 1 : 0));
		editor.tool_resampleSample(&parameters);
		return true;
	}
	if (DialogEQ* dialog = dynamic_cast<DialogEQ*>(toolDialog))
	{
		if (type != R::SampleToolTypeEQ3Band && type != R::SampleToolTypeEQ10Band)
			return false;
		const ux_uint32 bands = dialog->getNumBands();
		// Ten bands or three is decided by the band count. The matching flag is set so that
		// openEQDialog refills that dialog next time.
		const bool tenBands = bands == (ux_uint32)LastValues::NUM_TEN_BAND_VALUES;
		float* values = tenBands ? lastValues.EQ10BandValues : lastValues.EQ3BandValues;
		(tenBands ? lastValues.hasEQ10BandValues : lastValues.hasEQ3BandValues) = true;
		FilterParameters parameters((qb_sint32)bands);
		for (ux_uint32 band = 0; band < bands; band++)
		{
			values[band] = dialog->getBandParam(band);
			parameters.setParameter((qb_sint32)band, values[band]);
		}
		editor.tool_eqSample(&parameters);
		return true;
	}
	if (DialogGroupSelection* dialog = dynamic_cast<DialogGroupSelection*>(toolDialog))
	{
		if (type != R::SampleToolTypeGenerateNoise)
			return false;
		FilterParameters parameters(1);
		parameters.setParameter(0, (qb_sint32)dialog->getSelection());
		editor.tool_generateNoise(&parameters);
		return true;
	}
	DialogWithValues* dialog = dynamic_cast<DialogWithValues*>(toolDialog);
	if (!dialog || !valueDialogLayout(type))
		return false;
	// The second value is read even from a one-value dialog; only fade and the generators use it.
	const float p = dialog->getValueOne(), q = dialog->getValueTwo();
	switch (type)
	{
	case R::SampleToolTypeNew:
	{
		// The size is truncated and remembered, and the new sample takes the current sample's bit
		// depth.
		lastValues.newSampleSize = truncatedSize(p);
		FilterParameters parameters(2);
		parameters.setParameter(0, lastValues.newSampleSize);
		parameters.setParameter(1, editor.is16Bit() ? BITS_16 : BITS_8);
		editor.tool_newSample(&parameters);
		break;
	}
	case R::SampleToolTypeVolume:
	case R::SampleToolTypeFade:
	{
		// Volume and fade share the scale tool. A boost passes the same factor twice, for a
		// constant scale, while a fade passes start and end; fading 100 to 0 gives 1.0 and 0.0.
		const bool fade = type == R::SampleToolTypeFade;
		(fade ? lastValues.fadeSampleVolumeStart : lastValues.boostSampleVolume) = p;
		if (fade)
			lastValues.fadeSampleVolumeEnd = q;
		FilterParameters parameters(2);
		parameters.setParameter(0, p / PERCENT);
		parameters.setParameter(1, (fade ? q : p) / PERCENT);
		editor.tool_scaleSample(&parameters);
		break;
	}
	case R::SampleToolTypeDCOffset:
	{
		lastValues.DCOffset = p;
		FilterParameters parameters(1);
		parameters.setParameter(0, p / PERCENT);
		editor.tool_DCOffsetSample(&parameters);
		break;
	}
	case R::SampleToolTypeGenerateSilence:
	{
		lastValues.silenceSize = truncatedSize(p);
		FilterParameters parameters(1);
		parameters.setParameter(0, lastValues.silenceSize);
		editor.tool_generateSilence(&parameters);
		break;
	}
	default:
	{
		lastValues.waveFormVolume = p;
		lastValues.waveFormNumPeriods = q;
		FilterParameters parameters(2);
		parameters.setParameter(0, p / PERCENT);
		// Volume goes as a fraction; the number of periods goes unscaled.
		parameters.setParameter(1, q);
		(editor.*generator(type))(&parameters);
		break;
	}
	}
	return true;
}

// Runs the tool stored by setToolType with the dialog's values. The tool's result is ignored.
ux_int32 SampleEditorControl::ToolHandlerResponder::ActionOkay(UxObject* /*sender*/)
{
	view.invokeTool(toolType);
	return 0;
}

// Runs nothing and leaves toolDialog in place until the next dialog replaces it.
ux_int32 SampleEditorControl::ToolHandlerResponder::ActionCancel(UxObject* /*sender*/)
{
	return 0;
}
