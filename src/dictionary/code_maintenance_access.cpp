#include "dictionary/code_maintenance_access.h"

#include "common/program_values.h"
#include "common/status_message.h"
#include "dictionary/dictionary_texts.h"

bool CodeMaintenanceAllowed()
{
    if (!sellerNick.empty()) return true;
    ShowStatusMessage(texts::kSignInToMaintainCodes);
    return false;
}
