#include "dictionary/code_maintenance_access.h"

#include "common/program_values.h"
#include "dictionary/dictionary_texts.h"

bool CodeMaintenanceAllowed()
{
    if (!sellerNick.empty()) return true;
    if (状态条1 != nullptr) 状态条1->SetPartText(1, texts::kSignInToMaintainCodes);
    return false;
}
