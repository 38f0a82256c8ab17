// What a dialog calls when one of its standard buttons is clicked: Okay or
// Yes (31000), No (31001), Cancel (31002, also the No of the two-button
// Yes/No box) and four user buttons (31003 to 31006). A result of 0 lets
// the dialog close; anything else keeps it open. Responders belong to
// whoever made them; owners may delete them through this base.
#ifndef UI_DIALOGRESPONDER_H
#define UI_DIALOGRESPONDER_H

#include "base/UxObject.h"
#include "base/UxTypes.h"

class DialogResponder
{
public:
	virtual ux_int32 ActionOkay(UxObject* /*sender*/) { return 0; }
	virtual ux_int32 ActionCancel(UxObject* /*sender*/) { return 0; }
	virtual ux_int32 ActionNo(UxObject* /*sender*/) { return 0; }
	virtual ux_int32 ActionUser1(UxObject* /*sender*/) { return 0; }
	virtual ux_int32 ActionUser2(UxObject* /*sender*/) { return 0; }
	virtual ux_int32 ActionUser3(UxObject* /*sender*/) { return 0; }
	virtual ux_int32 ActionUser4(UxObject* /*sender*/) { return 0; }
	virtual ~DialogResponder() {}
};

#endif
