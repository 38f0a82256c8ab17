/*
 * Starting values are 32 song channels and 32 virtual ones, a total of 66 with two extra.
 */
#include "editing/PlayerChannels.h"

int PlayerChannels::numPlayerChannels = 32;
int PlayerChannels::numVirtualChannels = 32;
int PlayerChannels::totalPlayerChannels = PlayerChannels::numPlayerChannels + PlayerChannels::numVirtualChannels + 2;
bool PlayerChannels::useVirtualChannels = false;
