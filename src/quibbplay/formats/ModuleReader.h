// What every module reader works on: the file it reads, the module it fills
// and that module's song header. A reader derives from it privately and takes
// its constructor, which is what LoaderToolkit::loadWith calls.
#ifndef QUIBBPLAY_MODULEREADER_H
#define QUIBBPLAY_MODULEREADER_H

#include "quibbplay/model/XModule.h"

class XMFileBase;

class ModuleReader
{
public:
	ModuleReader(XMFileBase& file, XModule& module) : file(file), module(module), song(module.header) {}

protected:
	XMFileBase& file;
	XModule& module;
	TModuleHeader& song;
};

#endif
