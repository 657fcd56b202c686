#include "expected_grid.h"

#include <QJsonArray>

#include <ctime>

#include "common/status_dictionary.h"
#include "common/status_words.h"
#include "common/texts.h"
#include "platform/text.h"
#include "tracking/trace_age.h"

namespace e2e {

namespace {

constexpr std::time_t kBorderSlackSeconds = 15 * 60;

platform::Text Gbk(const QString& text)
{
    return platform::GbkFromUtf8(text.toStdString());
}
QString FromGbk(const platform::Text& text)
{
    return QString::fromStdString(platform::Utf8FromGbk(text));
}

std::optional<qint64> ColourOf(const platform::Text& word, const platform::Text& time, std::time_t now)
{
    std::optional<qint64> colour;
    if (auto own = ColourOfStatusWord(word)) colour = *own;
    if ((word == texts::kInTransit || word == texts::kShipped) && IsOverTwoDaysOld(time, now))
        colour = status_colours::kOverdue;
    return colour;
}

// Carrier and waybill; status word, time and text of the latest event; the
// background that goes with them.
ExpectedRow TracedRow(const QString& column0, const QString& column1, const QJsonObject& parcel)
{
    ExpectedRow row;
    row.cells << column0 << column1 << parcel["logisticsNumber"].toString()
              << parcel["carrier"].toString() + parcel["mailNo"].toString();
    const QJsonArray events = parcel["events"].toArray();
    if (events.isEmpty()) {
        row.cells << QString() << QString() << QString();
        row.backgrounds.push_back(std::nullopt);
        return row;
    }
    const QJsonObject latest = events.last().toObject();
    platform::Text word = LookUpStatusWord(Gbk(latest["action"].toString()));
    if (!ColourOfStatusWord(word)) word = texts::kInTransit;
    const platform::Text time = Gbk(latest["time"].toString());
    row.cells << FromGbk(word) << latest["time"].toString() << latest["desc"].toString();
    const std::time_t now = std::time(nullptr);
    for (std::time_t moment : {now - kBorderSlackSeconds, now, now + kBorderSlackSeconds}) {
        const auto colour = ColourOf(word, time, moment);
        bool known = false;
        for (const auto& background : row.backgrounds) known = known || background == colour;
        if (!known) row.backgrounds.push_back(colour);
    }
    return row;
}

QString Describe(const QStringList& cells, const std::optional<qint64>& background)
{
    return cells.join(QStringLiteral(" | ")) + QStringLiteral(" | bg ") +
           (background ? QString::number(*background, 16) : QStringLiteral("none"));
}

}  // namespace

std::vector<ExpectedRow> ExpectedGrid(const QJsonObject& orders)
{
    const QString sameOrder = FromGbk(texts::kSameOrderMarker);
    const QString sameBuyer = FromGbk(texts::kSameBuyerMarker);
    std::vector<ExpectedRow> rows;
    for (const QJsonValue& value : orders["orders"].toArray()) {
        const QJsonObject order = value.toObject();
        if (order["listedAs"].toString() != QStringLiteral("SEND")) continue;
        if (order["status"].toString() == QStringLiteral("closed")) continue;
        const QJsonArray parcels = order["parcels"].toArray();
        for (qsizetype i = 0; i < parcels.size(); ++i) {
            const QJsonObject parcel = parcels[i].toObject();
            rows.push_back(i == 0 ? TracedRow(order["id"].toString(), order["buyer"].toString(), parcel)
                                  : TracedRow(sameOrder, sameBuyer, parcel));
        }
    }
    return rows;
}

std::vector<GridRow> GridOfState(const QJsonObject& state)
{
    std::vector<GridRow> rows;
    for (const QJsonValue& value : state["rows"].toArray()) {
        const QJsonObject row = value.toObject();
        GridRow shown;
        for (const QJsonValue& cell : row["cells"].toArray()) shown.cells << cell.toString();
        if (!row["background"].isNull()) shown.background = row["background"].toInteger();
        rows.push_back(shown);
    }
    return rows;
}

std::string CompareGrid(const std::vector<GridRow>& shown, const std::vector<ExpectedRow>& expected)
{
    for (size_t i = 0; i < shown.size() && i < expected.size(); ++i) {
        bool backgroundRight = false;
        for (const auto& background : expected[i].backgrounds)
            backgroundRight = backgroundRight || background == shown[i].background;
        if (shown[i].cells != expected[i].cells || !backgroundRight) {
            return "row " + std::to_string(i + 1) +
                   "\n  shown:    " + Describe(shown[i].cells, shown[i].background).toStdString() +
                   "\n  expected: " +
                   Describe(expected[i].cells, expected[i].backgrounds.front()).toStdString();
        }
    }
    if (shown.size() != expected.size())
        return "rows shown " + std::to_string(shown.size()) + ", expected " + std::to_string(expected.size());
    return std::string();
}

}  // namespace e2e
