#include "shell/ui/export_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <ctime>
#include <optional>
#include <string>

#include "actions/export_rows.h"
#include "common/program_values.h"
#include "common/texts.h"
#include "platform/qt/qt_text.h"
#include "platform/spreadsheet_format.h"

namespace texts {
namespace {
DORVAN_TEXT(kExportDialogTitle, "导出表格");
// The file types, each with the name pattern Qt reads from its last brackets.
DORVAN_TEXT(kXlsxFilter, "Excel 工作簿 (*.xlsx)");
DORVAN_TEXT(kCsvFilter, "CSV (逗号分隔) (*.csv)");
}  // namespace
}  // namespace texts

namespace {

using platform::qt::QStringFromGbk;

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The folder of the last export while it is there, else the documents
// folder, else the home folder.
QString StartFolder()
{
    const std::string kept = platform::Utf8FromGbk(KeptExportFolder());
    const QString keptFolder = QFile::decodeName(QByteArray::fromStdString(kept));
    if (IsFolder(keptFolder)) return keptFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (IsFolder(documents)) return documents;
    return QDir::homePath();
}

QString ProposedName()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return QStringFromGbk(DefaultExportName(sellerNick, local));
}

// The extension Qt adds to a name typed without one, so that its own
// question before replacing a file asks about the file that is written.
QString SuffixOf(platform::SpreadsheetFormat format)
{
    return QString::fromLatin1(platform::SpreadsheetExtension(format) + 1);
}

// The busy cursor for the life of the object.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The file the seller chose and the type picked; nothing when cancelled.
struct Choice {
    QString file;
    platform::SpreadsheetFormat format = platform::SpreadsheetFormat::Xlsx;
};

std::optional<Choice> AskWhereToSave(QWidget* owner)
{
    const QString xlsxFilter = QStringFromGbk(texts::kXlsxFilter);
    const QString csvFilter = QStringFromGbk(texts::kCsvFilter);
    // Qt's own dialog rather than the desktop's: it speaks Chinese through
    // the program's translations whatever the desktop.
    QFileDialog dialog(owner, QStringFromGbk(texts::kExportDialogTitle));
    dialog.setObjectName(QStringLiteral("exportDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({xlsxFilter, csvFilter});
    dialog.selectNameFilter(xlsxFilter);
    dialog.setDefaultSuffix(SuffixOf(platform::SpreadsheetFormat::Xlsx));
    const auto formatOf = [csvFilter](const QString& filter) {
        return filter == csvFilter ? platform::SpreadsheetFormat::Csv : platform::SpreadsheetFormat::Xlsx;
    };
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog,
        [&dialog, formatOf](const QString& filter) { dialog.setDefaultSuffix(SuffixOf(formatOf(filter))); });
    dialog.setDirectory(StartFolder());
    dialog.selectFile(ProposedName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return Choice{dialog.selectedFiles().constFirst(), formatOf(dialog.selectedNameFilter())};
}

}  // namespace

void AskAndExportGridRows(QWidget* owner, int filterCode)
{
    try {
        // The dialog is gone before the file is written.
        const std::optional<Choice> choice = AskWhereToSave(owner);
        if (!choice) return;
        const BusyCursor busy;
        ExportGridRows(QFile::encodeName(choice->file).toStdString(), choice->format, filterCode);
    } catch (...) {
        // Out of memory: whatever was written stays.
    }
}
