#include "tracking/logistics_lookup.h"

#include <ctime>
#include <optional>

#include "common/grid_columns.h"
#include "common/patterns.h"
#include "common/program_values.h"
#include "common/status_dictionary.h"
#include "common/status_words.h"
#include "common/texts.h"
#include "platform/messages.h"
#include "platform/regex.h"
#include "platform/sound.h"
#include "platform/threads.h"
#include "tracking/trace_age.h"
#include "tracking/tracking_texts.h"
#include "web/endpoints.h"
#include "web/fetch_page.h"

namespace {

constexpr int kNoticeBalloonMs = 3000;
// The row's background after a lookup that found `word` with `wordColour`
// (nothing for words without a colour, shown as "运送中"): red while a
// parcel still in transit or just shipped has had no event for over two
// days; otherwise the word's colour. A word without a colour leaves the
// colour as it was, except that a red mark that no longer holds gives way to
// the last recognised word's colour, or to the plain background. The row
// keeps the colour of its last recognised word for that.
void ColourRow(platform::GridStore& grid, platform::RowId rowId, const platform::Text& word,
               std::optional<platform::ColourRef> wordColour, const platform::Text& eventTime)
{
    if (wordColour) grid.KeepColourOfId(rowId, *wordColour);
    const bool overdue = (word == texts::kInTransit || word == texts::kShipped) &&
                         IsOverTwoDaysOld(eventTime, std::time(nullptr));
    if (overdue) {
        grid.SetBackgroundOfId(rowId, kOrderNumberColumn, kLastGridColumn, status_colours::kOverdue);
    } else if (wordColour) {
        grid.SetBackgroundOfId(rowId, kOrderNumberColumn, kLastGridColumn, *wordColour);
    } else if (grid.BackgroundOfId(rowId, kOrderNumberColumn) == status_colours::kOverdue) {
        grid.SetBackgroundOfId(rowId, kOrderNumberColumn, kLastGridColumn, grid.KeptColourOfId(rowId));
    }
}

bool RaisesUpdateNotice(const platform::Text& word)
{
    return word == texts::kRefused || word == texts::kSignedByAgent || word == texts::kDelivering;
}

// Runs on the user-interface thread, which owns sellerNick and the tray
// icon: the cursor goes to the row's buyer cell wherever the row now is (a
// row deleted meanwhile gives no notice), then the balloon, which names the
// row for a click on it, and the sound. A row that the view's filter hides
// leaves the cursor and the view as the seller has them: the balloon leads
// to it.
void CarryOutUpdateNotice(platform::RowId rowId)
{
    if (高级表格1 == nullptr) return;
    const int row = 高级表格1->RowOfId(rowId);
    if (row < 1) return;
    if (高级表格1->ShowsRow(row) && !高级表格1->SetCurrentCellOfId(rowId, kBuyerColumn)) return;
    if (托盘图标1 != nullptr)
        托盘图标1->ShowBalloon(sellerNick, texts::kUpdateNotice, platform::BalloonIcon::Information,
                               kNoticeBalloonMs, {platform::BalloonTopic::RowUpdate, rowId});
    platform::PlaySoundFile(texts::kUpdateSoundFile);
}

void RaiseUpdateNotice(platform::RowId rowId)
{
    platform::PostToUiThread([rowId] {
        try {
            CarryOutUpdateNotice(rowId);
        } catch (...) {
            // The balloon or sound failed: the row already shows its new
            // status in bold, which is what the seller is led to, and the
            // lookup that posted this has long moved on.
        }
    });
}

// The lookup's steps; true when the marketplace answered its request.
bool TraceRowSteps(platform::RowId rowId)
{
    if (traceLock == nullptr || 高级表格1 == nullptr) return false;
    platform::LockHolder hold(*traceLock);
    platform::GridStore& grid = *高级表格1;
    if (grid.RowOfId(rowId) < 0) return false;  // deleted while it waited

    const platform::Text logisticsNumber = grid.CellOfId(rowId, kLogisticsNumberColumn);
    const PageReply page = FetchPageReply(EndpointAddress(EndpointRole::Trace) + logisticsNumber);
    const bool answered = VerdictOf(page) == ReplyVerdict::Answered;
    const platform::Text reply = platform::TextOfBytes(page.body);

    const auto waybills = platform::AllMatches(patterns::kWaybill, reply);
    if (waybills.empty()) return answered;
    grid.SetCellOfId(rowId, kWaybillColumn, waybills.front()[2] + waybills.front()[1]);

    const auto events = platform::AllMatches(patterns::kEvent, reply);
    if (events.empty()) return answered;
    const auto& latest = events.back();
    const platform::Text& eventTime = latest[2];
    const platform::Text& description = latest[3];

    platform::Text word = LookUpStatusWord(latest[1]);
    const auto wordColour = ColourOfStatusWord(word);
    if (!wordColour) word = texts::kInTransit;
    ColourRow(grid, rowId, word, wordColour, eventTime);

    // A row's first word is no change; any other new word is, and the row
    // keeps the changed mark (bold) until the seller chooses it.
    const platform::Text shownBefore = grid.CellOfId(rowId, kStatusColumn);
    const bool changed = shownBefore != word && !shownBefore.empty();
    if (changed && RaisesUpdateNotice(word)) RaiseUpdateNotice(rowId);

    grid.SetCellOfId(rowId, kStatusColumn, word);
    grid.SetCellOfId(rowId, kEventTimeColumn, eventTime);
    grid.SetCellOfId(rowId, kEventTextColumn, description);
    if (changed) grid.MarkChangedOfId(rowId);
    return answered;
}

}  // namespace

bool TraceRow(platform::RowId rowId)
{
    try {
        return TraceRowSteps(rowId);
    } catch (...) {
        // Out of memory on a huge reply: the row stays as it was.
        return false;
    }
}
