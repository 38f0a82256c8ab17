// Answers the zap question: each of its four choices runs the zap of that
// name, and the question closes.
#ifndef TRACKER_ZAPHANDLER_H
#define TRACKER_ZAPHANDLER_H

#include "app/play/Zapper.h"
#include "ui/DialogResponder.h"

#include <memory>

class ZapHandler : public DialogResponder
{
public:
	explicit ZapHandler(const Zapper& zapper) : zapper(new Zapper(zapper)) {}

	ux_int32 ActionUser1(UxObject* sender) override;
	ux_int32 ActionUser2(UxObject* sender) override;
	ux_int32 ActionUser3(UxObject* sender) override;
	ux_int32 ActionUser4(UxObject* sender) override;

private:
	std::unique_ptr<Zapper> zapper;
};

#endif
