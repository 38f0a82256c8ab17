#include "app/sections/SectionInstruments.h"

#include "quibbplay/core/BasicTypes.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "editing/EnvelopeContainer.h"

namespace
{
	std::unique_ptr<EnvelopeContainer> filledWith(const UxString& text)
	{
		std::unique_ptr<EnvelopeContainer> envelopes(new EnvelopeContainer(TrackerConfig::numPredefinedEnvelopes));
		const TEnvelope envelope = EnvelopeContainer::decodeEnvelope(text);
		for (ux_int32 index = 0; index < TrackerConfig::numPredefinedEnvelopes; index++)
			envelopes->store(index, envelope);
		return envelopes;
	}
}

SectionInstruments::SectionInstruments(Tracker& tracker) :
	SectionAbstract(tracker),
	visible(false),
	predefinedVolumeEnvelopes(filledWith(TrackerConfig::defaultPredefinedVolumeEnvelope)),
	predefinedPanningEnvelopes(filledWith(TrackerConfig::defaultPredefinedPanningEnvelope))
{
}

SectionInstruments::~SectionInstruments() = default;

int SectionInstruments::handleEvent(UxObject*, UxEvent*)
{
	return 0;
}

void SectionInstruments::showSection(bool)
{
}

void SectionInstruments::init()
{
	init(0, tracker.MAXEDITORHEIGHT() - PANEL_HEIGHT);
}

void SectionInstruments::init(ux_int32, ux_int32)
{
	initialised = true;
	showSection(false);
}

void SectionInstruments::show(bool shown)
{
	SectionAbstract::show(shown);
	visible = shown;
	arrangeBottomPanel(shown, LIST_HEIGHT);
	showSection(shown);
}

void SectionInstruments::update(bool)
{
}

ux_int32 SectionInstruments::getNumPredefinedEnvelopes()
{
	return TrackerConfig::numPredefinedEnvelopes;
}

EnvelopeContainer& SectionInstruments::predefinedEnvelopes(EnvelopeTypes type) const
{
	QB_ASSERT(type == EnvelopeTypeVolume || type == EnvelopeTypePanning);
	return type == EnvelopeTypeVolume ? *predefinedVolumeEnvelopes : *predefinedPanningEnvelopes;
}

UxString SectionInstruments::getEncodedEnvelope(EnvelopeTypes type, ux_int32 index) const
{
	const TEnvelope* envelope = predefinedEnvelopes(type).restore(index);
	return EnvelopeContainer::encodeEnvelope(envelope ? *envelope : TEnvelope());
}

void SectionInstruments::setEncodedEnvelope(EnvelopeTypes type, ux_int32 index, const UxString& text)
{
	predefinedEnvelopes(type).store(index, EnvelopeContainer::decodeEnvelope(text));
}
