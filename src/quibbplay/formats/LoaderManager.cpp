#include "quibbplay/formats/LoaderManager.h"

#include "quibbplay/formats/669/Loader669.h"
#include "quibbplay/formats/amf/LoaderAMF_1.h"
#include "quibbplay/formats/amf/LoaderAMF_2.h"
#include "quibbplay/formats/ams/LoaderAMSv1.h"
#include "quibbplay/formats/ams/LoaderAMSv2.h"
#include "quibbplay/formats/cba/LoaderCBA.h"
#include "quibbplay/formats/dbm/LoaderDBM.h"
#include "quibbplay/formats/digi/LoaderDIGI.h"
#include "quibbplay/formats/dsm/LoaderDSMv1.h"
#include "quibbplay/formats/dsm/LoaderDSMv2.h"
#include "quibbplay/formats/dsm/LoaderDSm.h"
#include "quibbplay/formats/dtm/LoaderDTM_1.h"
#include "quibbplay/formats/dtm/LoaderDTM_2.h"
#include "quibbplay/formats/far/LoaderFAR.h"
#include "quibbplay/formats/gdm/LoaderGDM.h"
#include "quibbplay/formats/gmc/LoaderGMC.h"
#include "quibbplay/formats/imf/LoaderIMF.h"
#include "quibbplay/formats/it/LoaderIT.h"
#include "quibbplay/formats/mdl/LoaderMDL.h"
#include "quibbplay/formats/mod/LoaderMOD.h"
#include "quibbplay/formats/mtm/LoaderMTM.h"
#include "quibbplay/formats/mxm/LoaderMXM.h"
#include "quibbplay/formats/okt/LoaderOKT.h"
#include "quibbplay/formats/plm/LoaderPLM.h"
#include "quibbplay/formats/psm/LoaderPSMv1.h"
#include "quibbplay/formats/psm/LoaderPSMv2.h"
#include "quibbplay/formats/ptm/LoaderPTM.h"
#include "quibbplay/formats/s3m/LoaderS3M.h"
#include "quibbplay/formats/sfx/LoaderSFX.h"
#include "quibbplay/formats/stm/LoaderSTM.h"
#include "quibbplay/formats/ult/LoaderULT.h"
#include "quibbplay/formats/uni/LoaderUNI.h"
#include "quibbplay/formats/xm/LoaderXM.h"

XModule::LoaderManager::LoaderManager() :
	entries(nullptr),
	entryCount(0),
	capacity(0),
	current(-1)
{
	// Trial order. A reader goes in at its fixed position once it exists:
	// 669, AMF_1, AMF_2, AMSv1, AMSv2, CBA, DBM, DIGI, DSMv1, DSMv2, DSm,
	// DTM_1, DTM_2, FAR, GDM, IMF, IT, MDL, MTM, MXM, OKT, PLM, PSMv1, PSMv2,
	// PTM, S3M, STM, SFX, UNI, ULT, XM, GMC, MOD.
	registerLoader(new Loader669(), ModuleType_669);
	registerLoader(new LoaderAMF_1(), ModuleType_AMF);
	registerLoader(new LoaderAMF_2(), ModuleType_AMF);
	registerLoader(new LoaderAMSv1(), ModuleType_AMS);
	registerLoader(new LoaderAMSv2(), ModuleType_AMS);
	registerLoader(new LoaderCBA(), ModuleType_CBA);
	registerLoader(new LoaderDBM(), ModuleType_DBM);
	registerLoader(new LoaderDIGI(), ModuleType_DIGI);
	registerLoader(new LoaderDSMv1(), ModuleType_DSM);
	registerLoader(new LoaderDSMv2(), ModuleType_DSM);
	registerLoader(new LoaderDSm(), ModuleType_DSm);
	registerLoader(new LoaderDTM_1(), ModuleType_DTM_1);
	registerLoader(new LoaderDTM_2(), ModuleType_DTM_2);
	registerLoader(new LoaderFAR(), ModuleType_FAR);
	registerLoader(new LoaderGDM(), ModuleType_GDM);
	registerLoader(new LoaderIMF(), ModuleType_IMF);
	registerLoader(new LoaderIT(), ModuleType_IT);
	registerLoader(new LoaderMDL(), ModuleType_MDL);
	registerLoader(new LoaderMTM(), ModuleType_MTM);
	registerLoader(new LoaderMXM(), ModuleType_MXM);
	registerLoader(new LoaderOKT(), ModuleType_OKT);
	registerLoader(new LoaderPLM(), ModuleType_PLM);
	registerLoader(new LoaderPSMv1(), ModuleType_PSM);
	registerLoader(new LoaderPSMv2(), ModuleType_PSM);
	registerLoader(new LoaderPTM(), ModuleType_PTM);
	registerLoader(new LoaderS3M(), ModuleType_S3M);
	registerLoader(new LoaderSTM(), ModuleType_STM);
	registerLoader(new LoaderSFX(), ModuleType_SFX);
	registerLoader(new LoaderUNI(), ModuleType_UNI);
	registerLoader(new LoaderULT(), ModuleType_ULT);
	registerLoader(new LoaderXM(), ModuleType_XM);
	registerLoader(new LoaderGMC(), ModuleType_GMC);
	registerLoader(new LoaderMOD(), ModuleType_MOD);
}

XModule::LoaderManager::~LoaderManager()
{
	for (qb_sint32 i = 0; i < entryCount; i++)
		delete entries[i].loader;
	delete[] entries;
}

void XModule::LoaderManager::registerLoader(LoaderInterface* loader, ModuleTypes type)
{
	if (entryCount == capacity)
	{
		TLoaderInfo* grown = new TLoaderInfo[capacity + CAPACITY_STEP];
		for (qb_sint32 i = 0; i < entryCount; i++)
			grown[i] = entries[i];
		delete[] entries;
		entries = grown;
		capacity += CAPACITY_STEP;
	}
	entries[entryCount].loader = loader;
	entries[entryCount].moduleType = type;
	entryCount++;
}

XModule::LoaderManager::TLoaderInfo* XModule::LoaderManager::getFirstLoaderInfo()
{
	if (entryCount == 0)
		return nullptr;
	current = 0;
	return &entries[0];
}

XModule::LoaderManager::TLoaderInfo* XModule::LoaderManager::getNextLoaderInfo()
{
	if (current < 0 || current + 1 >= entryCount)
	{
		current = -1;
		return nullptr;
	}
	return &entries[++current];
}

XModule::LoaderManager::TLoaderInfo* XModule::LoaderManager::findLoader(const qb_ubyte* header, const char** name)
{
	for (TLoaderInfo* info = getFirstLoaderInfo(); info; info = getNextLoaderInfo())
	{
		const char* found = info->loader->identifyModule(header);
		if (found)
		{
			if (name)
				*name = found;
			return info;
		}
	}
	return nullptr;
}
