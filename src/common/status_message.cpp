#include "common/status_message.h"

#include "common/program_values.h"

void ShowStatusMessage(const platform::Text& message)
{
    if (状态条1 != nullptr) 状态条1->SetPartText(platform::kMessagePart, message);
}
