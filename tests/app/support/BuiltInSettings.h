// Every key of the program's built-in settings with its default, in the
// order the configuration file keeps them, written out literally: the
// stored names are what the tests check.
#ifndef QUIBBTEST_TRACKER_BUILTINSETTINGS_H
#define QUIBBTEST_TRACKER_BUILTINSETTINGS_H

#include "SettingsFormTesting.h"

Entries builtInSettings();

#endif
