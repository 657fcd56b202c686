#include "actions/logistics_info.h"

#include "actions/actions_texts.h"
#include "actions/logistics_info_text.h"
#include "common/grid_columns.h"
#include "common/program_values.h"
#include "common/status_message.h"
#include "platform/clipboard.h"
#include "web/endpoints.h"
#include "web/fetch_page.h"

TraceOfRow FetchTraceOfCurrentRow()
{
    const int row = 高级表格1 != nullptr ? 高级表格1->CurrentRow() : -1;
    if (row < 0) return {};
    const platform::Text logisticsNumber = 高级表格1->Cell(row, kLogisticsNumberColumn);
    TraceOfRow trace;
    trace.reply = platform::TextOfBytes(FetchPage(EndpointAddress(EndpointRole::Trace) + logisticsNumber));
    trace.orderCell = 高级表格1->Cell(row, kOrderNumberColumn);
    return trace;
}

platform::Text LogisticsInfoOfCurrentRow()
{
    const TraceOfRow trace = FetchTraceOfCurrentRow();
    return LogisticsInfoText(trace.reply, trace.orderCell);
}

void CopyAllLogisticsInfo(const platform::Text& text)
{
    platform::SetClipboardText(text);
    ShowStatusMessage(texts::kAllTraceInfoCopied);
}

void OnLogisticsInfoDestroying()
{
    ShowStatusMessage(texts::kDorvanWelcomeGreeting);
}
