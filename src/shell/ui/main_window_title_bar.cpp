// The drawn title bar of the main window and the controls it holds.
#include <QLabel>
#include <QPixmap>

#include <utility>

#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_drawing_board.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/shape_box.h"
#include "platform/qt/super_btn.h"
#include "shell/shell_texts.h"
#include "shell/ui/form_pictures.h"
#include "shell/ui/main_window.h"

namespace {

using platform::qt::QStringFromGbk;
using platform::qt::SuperBtn;

const QColor kTitleBlue(0, 96, 192);
const QColor kWhite(255, 255, 255);
constexpr int kTitleBarHeight = 64;

// The form's places of the right-hand group, for the window's width of
// 1200: the group keeps its distance to the right edge.
const QRect kOrderNumberLabelPlace(664, 31, 48, 24);
const QRect kSearchBoxPlace(720, 31, 200, 24);
const QRect kFindButtonPlace(928, 31, 72, 24);
const QRect kMinimiseButtonPlace(1048, 1, 48, 28);
const QRect kCloseButtonPlace(1112, 1, 72, 28);

template <typename Label = QLabel>
Label* MakeLabel(QWidget* parent, const char* name, const QRect& place, const QString& text)
{
    auto* label = new Label(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(place);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, kWhite);
    label->setPalette(colours);
    return label;
}

SuperBtn* MakeButton(QWidget* parent, const char* name, const QRect& place, const QString& caption)
{
    auto* button = new SuperBtn(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(place);
    return button;
}

QFont LabelFont(const QString& family, int pixelSize, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

}  // namespace

void MainWindow::BuildTitleBar()
{
    外形框1_ = new platform::qt::ShapeBox(kTitleBlue, kTitleBlue, this);
    外形框1_->setObjectName(QStringLiteral("外形框1"));
    外形框1_->setGeometry(0, 0, kWidth, kTitleBarHeight);

    图片框1_ = new platform::qt::QtPictureBox(外形框1_);
    图片框1_->setObjectName(QStringLiteral("图片框1"));
    图片框1_->setGeometry(8, 9, 48, 48);
    图片框1_->setAutoFillBackground(true);
    QPalette pictureColours = 图片框1_->palette();
    pictureColours.setColor(QPalette::Window, kTitleBlue);
    图片框1_->setPalette(pictureColours);
    图片框1_->setScaledContents(true);
    图片框1_->setPixmap(QPixmap::fromImage(DrawFormPicture()));

    标签2_ = MakeLabel(外形框1_, "标签2", QRect(64, 8, 184, 24), QStringLiteral("Dorvan"));
    标签2_->setFont(LabelFont(QStringFromGbk(texts::kProductLabelFace), 18, true));
    标签1_ = MakeLabel<platform::qt::QtLabel>(外形框1_, "标签1", QRect(64, 32, 288, 24), QString());
    标签1_->setFont(LabelFont(font().family(), 14, false));
    标签3_ = MakeLabel<platform::qt::QtLabel>(外形框1_, "标签3", kOrderNumberLabelPlace,
                                              QStringFromGbk(texts::kOrderNumberLabel));
    标签3_->setFont(LabelFont(font().family(), 13, false));
    标签3_->hide();

    编辑框1_ = new platform::qt::QtEditBox(外形框1_);
    编辑框1_->setObjectName(QStringLiteral("编辑框1"));
    编辑框1_->setGeometry(kSearchBoxPlace);
    编辑框1_->hide();

    超级按钮3_ =
        MakeButton(外形框1_, "超级按钮3", kFindButtonPlace, QStringFromGbk(texts::kFindOrderCaption));
    QFont searchFont = SuperBtn::CaptionFont();
    searchFont.setPixelSize(13);
    超级按钮3_->setFont(searchFont);
    超级按钮3_->SetLook(SuperBtn::Look::Normal, kWhite, QColor(0, 136, 255));
    超级按钮3_->SetLook(SuperBtn::Look::MouseOver, kWhite, QColor(88, 48, 224));
    超级按钮3_->SetLook(SuperBtn::Look::Focus, kWhite, QColor(0, 136, 255));
    超级按钮3_->hide();

    超级按钮2_ = MakeButton(外形框1_, "超级按钮2", kMinimiseButtonPlace, QStringLiteral("-"));
    超级按钮2_->SetLook(SuperBtn::Look::Normal, kWhite, QColor(128, 128, 255));
    超级按钮2_->SetLook(SuperBtn::Look::MouseOver, kWhite, QColor(0, 136, 255));
    超级按钮2_->SetLook(SuperBtn::Look::Focus, kWhite, QColor(128, 128, 255));

    超级按钮1_ = MakeButton(外形框1_, "超级按钮1", kCloseButtonPlace, QStringFromGbk(texts::kCloseCaption));
    超级按钮1_->SetLook(SuperBtn::Look::Normal, kWhite, QColor(128, 0, 0));
    超级按钮1_->SetLook(SuperBtn::Look::MouseOver, kWhite, QColor(255, 0, 0));
    超级按钮1_->SetLook(SuperBtn::Look::Focus, kWhite, QColor(128, 0, 0));

    画板1_ = new platform::qt::QtDrawingBoard(32, 32, 外形框1_);
    画板1_->setObjectName(QStringLiteral("画板1"));
    画板1_->move(672, 0);
    画板1_->hide();
}

void MainWindow::PlaceTitleBar()
{
    外形框1_->setGeometry(0, 0, width(), kTitleBarHeight);
    const QPoint moved(width() - kWidth, 0);
    const std::pair<QWidget*, QRect> rightHandGroup[] = {
        {标签3_, kOrderNumberLabelPlace},   {编辑框1_, kSearchBoxPlace},     {超级按钮3_, kFindButtonPlace},
        {超级按钮2_, kMinimiseButtonPlace}, {超级按钮1_, kCloseButtonPlace},
    };
    for (const auto& [control, place] : rightHandGroup) control->move(place.topLeft() + moved);
}
