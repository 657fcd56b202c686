#include "shell/ui/state_dump.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QWebEngineView>

#include <unistd.h>

#include <string>
#include <string_view>

#include "common/grid_columns.h"
#include "common/program_values.h"
#include "platform/atomic_file.h"
#include "platform/grid_store.h"
#include "platform/qt/qt_browser_pane.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_status_bar.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_timer.h"
#include "platform/qt/qt_tray_icon.h"
#include "platform/qt/super_btn.h"
#include "platform/window_controls.h"
#include "shell/ui/main_window.h"

namespace {

using platform::qt::QStringFromGbk;

constexpr int kDumpIntervalMs = 200;

constexpr int kHistoryKept = 200;

QPointer<QTimer> dumpTimer;
QString dumpFile;
QByteArray lastWritten;
// What the sign-in showed, one entry per change seen at a beat, so a reader
// learns of states that did not last until its next look.
QJsonArray history;

bool Shown(const QWidget* widget)
{
    return widget != nullptr && !widget->isHidden();
}

// Later children of the window are in front of earlier ones.
bool PaneInFrontOfGrid(const MainWindow& window)
{
    const QObjectList& children = window.children();
    return children.indexOf(window.超文本浏览框1()) > children.indexOf(window.高级表格1());
}

QJsonValue ModalBox()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return QJsonValue::Null;
    return QJsonObject{{"title", box->windowTitle()}, {"text", box->text()}};
}

int VisibleWindows()
{
    int count = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets()) count += widget->isVisible() ? 1 : 0;
    return count;
}

void RecordHistory(const QJsonObject& state)
{
    const QJsonObject entry{{"status1", state["status1"]},
                            {"paneVisible", state["paneVisible"]},
                            {"paneInFront", state["paneInFront"]},
                            {"gridVisible", state["gridVisible"]}};
    if (!history.isEmpty() && history.last().toObject() == entry) return;
    history.append(entry);
    if (history.size() > kHistoryKept) history.removeFirst();
}

QJsonArray GridRows()
{
    QJsonArray rows;
    if (高级表格1 == nullptr) return rows;
    const platform::GridStore& grid = *高级表格1;
    const int rowCount = grid.RowCount();
    for (int row = 1; row < rowCount; ++row) {
        QJsonArray cells;
        for (int column = 0; column < grid.ColumnCount(); ++column)
            cells.append(QStringFromGbk(grid.Cell(row, column)));
        const auto background = grid.Background(row, kOrderNumberColumn);
        rows.append(QJsonObject{{"cells", cells},
                                {"background", background ? QJsonValue(static_cast<qint64>(*background))
                                                          : QJsonValue(QJsonValue::Null)}});
    }
    return rows;
}

QByteArray StateOf(const MainWindow& window)
{
    QJsonObject state;
    state["pid"] = static_cast<qint64>(getpid());
    state["caption"] = window.windowTitle();
    const QRect place = window.frameGeometry();
    state["geometry"] =
        QJsonObject{{"x", place.x()}, {"y", place.y()}, {"width", place.width()}, {"height", place.height()}};
    state["label1"] = window.标签1()->text();
    state["status0"] = QStringFromGbk(window.状态条1()->PartText(platform::kCaptionPart));
    state["status1"] = QStringFromGbk(window.状态条1()->PartText(platform::kMessagePart));
    state["status2"] = QStringFromGbk(window.状态条1()->PartText(platform::kMarketReachPart));
    state["status2Red"] = window.状态条1()->PartTextIsRed(platform::kMarketReachPart);
    state["trayTip"] = QStringFromGbk(window.托盘图标1()->Tip());
    state["balloonCount"] = window.托盘图标1()->BalloonCount();
    if (const auto balloon = window.托盘图标1()->LastBalloon())
        state["lastBalloon"] =
            QJsonObject{{"title", QStringFromGbk(balloon->title)}, {"text", QStringFromGbk(balloon->text)}};
    state["status2Tip"] = QStringFromGbk(window.状态条1()->PartToolTip(platform::kMarketReachPart));
    state["windowIconBytes"] = static_cast<qint64>(window.IconBytes().size());
    state["avatarShown"] = !window.图片框1()->pixmap().isNull();
    state["sellerNick"] = QStringFromGbk(sellerNick);
    state["paneVisible"] = Shown(window.超文本浏览框1());
    state["paneInFront"] = PaneInFrontOfGrid(window);
    state["paneAddress"] = window.超文本浏览框1()->url().toString(QUrl::FullyEncoded);
    state["gridVisible"] = Shown(window.高级表格1());
    state["searchBoxVisible"] = Shown(window.标签3()) && Shown(window.编辑框1()) && Shown(window.超级按钮3());
    state["timer1Interval"] = window.时钟1()->Interval();
    state["modal"] = ModalBox();
    state["visibleWindows"] = VisibleWindows();
    RecordHistory(state);
    state["history"] = history;
    const QJsonArray rows = GridRows();
    state["rowCount"] = rows.size();
    int traced = 0;
    for (const QJsonValue& row : rows)
        traced += row.toObject()["cells"].toArray().at(4).toString().isEmpty() ? 0 : 1;
    state["tracedRows"] = traced;
    state["rows"] = rows;
    return QJsonDocument(state).toJson(QJsonDocument::Compact) + '\n';
}

void WriteState(const MainWindow& window)
{
    const QByteArray state = StateOf(window);
    if (state == lastWritten) return;
    // Replaced as a whole, so a reader never sees half a state; a failed
    // write is tried again at the next beat.
    const std::string path = QFile::encodeName(dumpFile).toStdString();
    if (!platform::ReplaceFileAtomically(
            path, std::string_view(state.constData(), static_cast<size_t>(state.size())), 0666)) {
        return;
    }
    lastWritten = state;
}

void CloseDialog()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    QAbstractButton* button = box->defaultButton();
    if (button == nullptr && !box->buttons().isEmpty()) button = box->buttons().first();
    if (button != nullptr) button->click();
}

void FollowCommand()
{
    QFile file(dumpFile + QStringLiteral(".command"));
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return;
    const QByteArray command = file.readAll().trimmed();
    file.close();
    file.remove();
    if (command == "close-dialog") CloseDialog();
}

}  // namespace

void StartStateDumpIfAsked(MainWindow& window)
{
    const QString file = qEnvironmentVariable("DORVAN_STATE_DUMP");
    if (file.isEmpty() || dumpTimer) return;
    dumpFile = file;
    lastWritten.clear();
    history = QJsonArray();
    dumpTimer = new QTimer(&window);
    QObject::connect(dumpTimer, &QTimer::timeout, &window, [&window] {
        // Commands first, so a closed box is gone from the state written.
        FollowCommand();
        WriteState(window);
    });
    dumpTimer->start(kDumpIntervalMs);
}

void StopStateDump(MainWindow& window)
{
    if (dumpTimer && dumpTimer->parent() == &window) delete dumpTimer.data();
}
