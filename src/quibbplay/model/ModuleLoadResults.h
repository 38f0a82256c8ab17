// Results of loading a module, an instrument or a sample file.
#ifndef QUIBBPLAY_MODULELOADRESULTS_H
#define QUIBBPLAY_MODULELOADRESULTS_H

enum ModuleLoadResults
{
	MODULE_LOAD_OK = 0,
	MODULE_LOAD_OUT_OF_MEMORY = -7,
	MODULE_LOAD_MALFORMED = -8,
	MODULE_LOAD_UNKNOWN_FORMAT = -9
};

#endif
