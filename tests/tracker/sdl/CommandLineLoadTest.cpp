// A file named on the command line that cannot be loaded: its failure box
// stays up, as the Return that follows the file is not sent over it.
#include "tracker/support/AppHarness.h"

#include "support/TempDirectory.h"
#include "tracker/Tracker.h"
#include "tracker/sdl/FrontEnd.h"
#include "ui/UxControl.h"
#include "ui/UxScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CommandLineLoadTest, AFailingFileKeepsItsBox)
{
	TempDirectory songs;
	const std::string path = writeFileIn(songs, "broken.xm", std::vector<qb_ubyte>({ 'E', 'x', 't', 'e', 'n', 'd', 'e',
	                                                                                  'd', ' ', 'M', 'o', 'd', 'u', 'l',
	                                                                                  'e', ':', ' ' }));
	AppHarness app;
	ux_int32 shown = 0;
	EXPECT_EQ(0, app.run({ path }, [&shown](AppHarness& h) {
		h.waitTicks(2);
		h.inspect([&shown] {
			const UxControl* modal = myTrackerScreen->getModalControl();
			shown = modal ? modal->getID() : 0;
		});
	}));
	EXPECT_EQ(Tracker::MESSAGEBOX_NOTICE, shown);
	for (const DeliveredEvent& event : app.events())
		EXPECT_FALSE(event.id == EventKeyPress && event.event.getWord(0) == 13);
}
