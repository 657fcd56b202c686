#include "dictionary/ui/code_list_rows.h"

#include <QList>
#include <QStringList>
#include <QTreeWidget>

void ListSavedCode(QTreeWidget* list, const QString& code, const QString& word)
{
    if (list == nullptr) return;
    const QList<QTreeWidgetItem*> listed = list->findItems(code, Qt::MatchFixedString, 0);
    QTreeWidgetItem* row = nullptr;
    if (listed.isEmpty()) {
        row = new QTreeWidgetItem(QStringList{code, word});
        list->insertTopLevelItem(0, row);
    } else {
        row = listed.front();
        row->setText(1, word);
        const bool selected = row->isSelected();
        const bool current = list->currentItem() == row;
        list->insertTopLevelItem(0, list->takeTopLevelItem(list->indexOfTopLevelItem(row)));
        if (current) list->setCurrentItem(row);
        row->setSelected(selected);
    }
    list->scrollToItem(row);
}
