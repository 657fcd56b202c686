#include "actions/ui/logistics_info_window.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "actions/actions_texts.h"
#include "actions/logistics_info.h"
#include "common/program_values.h"
#include "platform/qt/dialog_owner.h"
#include "platform/qt/qt_text.h"

namespace {

using platform::qt::QStringFromGbk;

const QPoint kWindowPlace(50, 50);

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

    connect(按钮1_, &QPushButton::clicked, this, [this] { CopyAllLogisticsInfo(traceText_); });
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
    traceText_ = LogisticsInfoOfCurrentRow();
    QString shown = QStringFromGbk(traceText_);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    编辑框1_->setPlainText(shown);
    编辑框1_->moveCursor(QTextCursor::End);
}

void ShowLogisticsInfo()
{
    if (高级表格1 == nullptr || 高级表格1->CurrentRow() <= -1) return;
    LogisticsInfoWindow window(platform::qt::DialogOwner());
    window.exec();
}
