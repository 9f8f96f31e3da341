// The interface of liblindqor.so, the selection library, in one include: the id picker
// CSelectIdCtrl, the four selection dialogs, the records they hand back and the selection
// modes.
#pragma once

#include "selectlib/sas_records.h"
#include "selectlib/select_bsrl_rec_dialog.h"
#include "selectlib/select_id_ctrl.h"
#include "selectlib/select_invt_rec_dialog.h"
#include "selectlib/select_mbbr_rec_dialog.h"
#include "selectlib/select_memb_rec_dialog.h"
#include "selectlib/select_mode.h"
