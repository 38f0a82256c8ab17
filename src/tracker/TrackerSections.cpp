/*
 * Builds the Tracker's lower-screen sections once, each constructed with this Tracker. The pointer
 * addSection returns is kept in a named member, so other Tracker code can reach a section
 * directly.
 */
#include "tracker/Tracker.h"

#include "tracker/SectionAbout.h"
#include "tracker/SectionAdvancedEdit.h"
#include "tracker/SectionDiskMenu.h"
#include "tracker/SectionHDRecorder.h"
#include "tracker/SectionInstruments.h"
#include "tracker/SectionOptimize.h"
#include "tracker/SectionQuickOptions.h"
#include "tracker/SectionSamples.h"
#include "tracker/SectionSettings.h"
#include "tracker/SectionTranspose.h"

// The list order is the order of every broadcast to the sections and of
// their destruction.
void Tracker::createSections()
{
	// Transpose comes first and About last. Reordering these lines reorders every broadcast and
	// the destruction sequence.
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
