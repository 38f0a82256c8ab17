/*
 * Creates the tracker's ten sections and registers each one with addSection, keeping the pointer
 * it returns in that section's member.
 */
#include "app/screen/Tracker.h"

#include "app/sections/SectionAbout.h"
#include "app/sections/SectionAdvancedEdit.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionOptimize.h"
#include "app/sections/SectionQuickOptions.h"
#include "app/sections/SectionSamples.h"
#include "app/configuration/SectionSettings.h"
#include "app/sections/SectionTranspose.h"

// The list order is the order of every broadcast to the sections and of
// their destruction.
void Tracker::createSections()
{
	// Transpose, first in the list, hears each broadcast first and is destroyed first; About,
	// added last, is last in both.
	sectionTranspose = addSection(new SectionTranspose(*this));
	sectionAdvancedEdit = addSection(new SectionAdvancedEdit(*this));
	sectionDiskMenu = addSection(new SectionDiskMenu(*this));
	sectionHDRecorder = addSection(new SectionHDRecorder(*this));
	sectionSettings = addSection(new SectionSettings(*this));
	sectionInstruments = addSection(new SectionInstruments(*this));
	sectionSamples = addSection(new SectionSamples(*this));
	sectionQuickOptions = addSection(new SectionQuickOptions(*this));
	sectionOptimize = addSection(new SectionOptimize(*this));
	sectionAbout = addSection(new SectionAbout(*this));
}
