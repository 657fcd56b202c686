#pragma once
// The order grid that a finished start of work must show for a market's
// data (the market's "orders" control reply): every order the shipped list
// shows and that is not closed, in list order, one row per parcel, each row
// traced once.
#include <QJsonObject>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct GridRow {
    QStringList cells;                 // columns 0 to 6
    std::optional<qint64> background;  // Windows colour, none when never set
};

struct ExpectedRow {
    QStringList cells;
    // Backgrounds that are right; two when the latest event is so close to
    // two days old that the moment of the trace decides.
    std::vector<std::optional<qint64>> backgrounds;
};

std::vector<ExpectedRow> ExpectedGrid(const QJsonObject& orders);
std::vector<GridRow> GridOfState(const QJsonObject& state);
// Empty when the grid is as expected; otherwise what differs first.
std::string CompareGrid(const std::vector<GridRow>& shown, const std::vector<ExpectedRow>& expected);

}  // namespace e2e
