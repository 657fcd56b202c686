#include "actions/ui/logistics_info_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>

#include "actions/actions_texts.h"
#include "actions/logistics_info.h"
#include "actions/logistics_info_text.h"
#include "common/program_values.h"
#include "platform/qt/dialog_owner.h"
#include "platform/qt/qt_text.h"

namespace {

using platform::qt::QStringFromGbk;

const QPoint kWindowPlace(50, 50);

// A text of up to this many characters goes into the box in one piece;
// longer ones begin with this many, far more than a screen shows.
constexpr qsizetype kFirstPiece = 4 * 1024;
// The pieces that follow: whole lines of about this many characters in all,
// so that each takes the event loop only a moment.
constexpr qsizetype kNextPiece = 256 * 1024;

// Where a piece of `text` that starts at `from` ends: after the last line
// end within `about` characters, or after the first line end beyond them
// when a single line is longer; the text's end at the latest.
qsizetype PieceEnd(const QString& text, qsizetype from, qsizetype about)
{
    if (text.size() - from <= about) return text.size();
    const qsizetype lastLineEnd = text.lastIndexOf(QLatin1Char('\n'), from + about - 1);
    if (lastLineEnd >= from) return lastLineEnd + 1;
    const qsizetype nextLineEnd = text.indexOf(QLatin1Char('\n'), from + about);
    return nextLineEnd >= 0 ? nextLineEnd + 1 : text.size();
}

// A line at least this long is no sentence but a reply's run of bytes.
// Qt's wrap at word boundaries takes time that grows with the square of a
// run without a word boundary (minutes for a megabyte), so a box holding
// such a line wraps anywhere instead: the same text, laid out in time
// proportional to its length.
constexpr qsizetype kLongLine = 4 * 1024;

// The longest line in text[from, to), where the line at `from` already ran
// `runBefore` characters before it; `runAfter` receives the length of the
// line still open at `to`.
qsizetype LongestLine(const QString& text, qsizetype from, qsizetype to, qsizetype runBefore,
                      qsizetype& runAfter)
{
    qsizetype longest = 0;
    qsizetype lineStart = from - runBefore;
    for (qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), from); lineEnd >= 0 && lineEnd < to;
         lineEnd = text.indexOf(QLatin1Char('\n'), lineEnd + 1)) {
        longest = std::max(longest, lineEnd - lineStart);
        lineStart = lineEnd + 1;
    }
    runAfter = to - lineStart;
    return std::max(longest, runAfter);
}

// `text` with every CR LF made a lone LF, in one pass. (QString::replace
// moves the rest of the string again for every thousand matches, which
// takes seconds on a text of millions of short lines.)
QString WithLineFeedsAlone(const QString& text)
{
    QString lines(text.size(), Qt::Uninitialized);
    QChar* to = lines.data();
    const QChar* end = text.constData() + text.size();
    for (const QChar* from = text.constData(); from < end; ++from) {
        if (*from == u'\r' && from + 1 < end && from[1] == u'\n') continue;
        *to++ = *from;
    }
    lines.truncate(to - lines.constData());
    return lines;
}

// A long text's first screen comes from its beginning: the first waybill's
// header and this many of its event lines, far more than a screen shows.
constexpr size_t kBeginningEventLines = 200;

// The first piece: the first kFirstPiece characters, not splitting a
// surrogate pair.
qsizetype FirstPieceEnd(const QString& text)
{
    if (text.size() <= kFirstPiece) return text.size();
    return text.at(kFirstPiece - 1).isHighSurrogate() ? kFirstPiece + 1 : kFirstPiece;
}

}  // namespace

LogisticsInfoWindow::LogisticsInfoWindow(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("LogisticsInfoWindow"));
    setWindowTitle(QStringFromGbk(texts::kLogisticsInfoCaption));
    setFixedSize(kWidth, kHeight);
    move(kWindowPlace);
    setModal(true);

    编辑框1_ = new QPlainTextEdit(this);
    编辑框1_->setObjectName(QStringLiteral("编辑框1"));
    编辑框1_->setGeometry(8, 8, 592, 600);
    编辑框1_->setReadOnly(true);
    编辑框1_->setUndoRedoEnabled(false);
    编辑框1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    编辑框1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    编辑框1_->setFrameStyle(QFrame::Box | QFrame::Plain);
    编辑框1_->setLineWidth(1);
    QPalette colours = 编辑框1_->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    编辑框1_->setPalette(colours);

    按钮1_ = new QPushButton(QStringFromGbk(texts::kLogisticsInfoCopyAll), this);
    按钮1_->setObjectName(QStringLiteral("按钮1"));
    按钮1_->setGeometry(168, 616, 120, 32);
    按钮2_ = new QPushButton(QStringFromGbk(texts::kLogisticsInfoClose), this);
    按钮2_->setObjectName(QStringLiteral("按钮2"));
    按钮2_->setGeometry(344, 616, 72, 32);
    按钮2_->setAutoDefault(false);
    按钮1_->setAutoDefault(false);

    connect(按钮1_, &QPushButton::clicked, this, [this] { CopyAllLogisticsInfo(TraceText()); });
    connect(按钮2_, &QPushButton::clicked, this, &QDialog::accept);

    OnLogisticsInfoCreated();
}

// Closed by its button, its close box or Escape: the window goes, and the
// greeting is shown.
LogisticsInfoWindow::~LogisticsInfoWindow()
{
    OnLogisticsInfoDestroying();
}

void LogisticsInfoWindow::OnLogisticsInfoCreated()
{
    trace_ = FetchTraceOfCurrentRow();
    // A long text opens on its beginning, found without reading the whole
    // reply; a reply without a waybill has none, and its text is the
    // closing sentence alone.
    const platform::Text beginning =
        LogisticsInfoTextIsShort(trace_.reply)
            ? platform::Text()
            : LogisticsInfoTextBeginning(trace_.reply, trace_.orderCell, kBeginningEventLines);
    if (beginning.empty()) {
        // A short text goes into the box whole and shows its end, where the
        // caret stands after the text is written.
        EnsureWholeText();
        WrapAnywhereForLongLines(0, shownText_.size());
        编辑框1_->setPlainText(shownText_);
        shownUpTo_ = shownText_.size();
        编辑框1_->moveCursor(QTextCursor::End);
        return;
    }
    // The caret stays at the beginning while the rest is appended behind it
    // (showing the end first would mean laying out all of the text before
    // the first screen). The whole text is built once the first screen has
    // been drawn (eventFilter).
    shownText_ = WithLineFeedsAlone(QStringFromGbk(beginning));
    wholeTextPending_ = true;
    const qsizetype firstEnd = FirstPieceEnd(shownText_);
    WrapAnywhereForLongLines(0, firstEnd);
    编辑框1_->setPlainText(shownText_.left(firstEnd));
    shownUpTo_ = firstEnd;
    编辑框1_->viewport()->installEventFilter(this);
}

const platform::Text& LogisticsInfoWindow::TraceText()
{
    EnsureWholeText();
    return traceText_;
}

void LogisticsInfoWindow::EnsureWholeText()
{
    if (!traceText_.empty()) return;
    traceText_ = LogisticsInfoText(trace_.reply, trace_.orderCell);
    trace_ = {};
    QString whole = WithLineFeedsAlone(QStringFromGbk(traceText_));
    // The box holds the beginning of the same text; should it ever not, it
    // starts again from the whole text's first piece.
    if (shownUpTo_ > 0 && !whole.startsWith(QStringView(shownText_).left(shownUpTo_))) {
        shownUpTo_ = 0;
        openLineLength_ = 0;
        编辑框1_->clear();
    }
    shownText_ = std::move(whole);
    wholeTextPending_ = false;
}

bool LogisticsInfoWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == 编辑框1_->viewport() && event->type() == QEvent::Paint) {
        编辑框1_->viewport()->removeEventFilter(this);
        QTimer::singleShot(0, this, &LogisticsInfoWindow::AppendNextPiece);
    }
    return QDialog::eventFilter(watched, event);
}

void LogisticsInfoWindow::AppendNextPiece()
{
    EnsureWholeText();
    if (BoxHoldsWholeText()) return;
    const qsizetype end = PieceEnd(shownText_, shownUpTo_, kNextPiece);
    WrapAnywhereForLongLines(shownUpTo_, end);
    QTextCursor atTheEnd(编辑框1_->document());
    atTheEnd.movePosition(QTextCursor::End);
    atTheEnd.insertText(shownText_.mid(shownUpTo_, end - shownUpTo_));
    shownUpTo_ = end;
    if (!BoxHoldsWholeText()) QTimer::singleShot(0, this, &LogisticsInfoWindow::AppendNextPiece);
}

void ShowLogisticsInfo()
{
    if (高级表格1 == nullptr || 高级表格1->CurrentRow() <= -1) return;
    LogisticsInfoWindow window(platform::qt::DialogOwner());
    window.exec();
}

void LogisticsInfoWindow::WrapAnywhereForLongLines(qsizetype from, qsizetype to)
{
    if (LongestLine(shownText_, from, to, openLineLength_, openLineLength_) >= kLongLine &&
        编辑框1_->wordWrapMode() != QTextOption::WrapAnywhere)
        编辑框1_->setWordWrapMode(QTextOption::WrapAnywhere);
}
