#pragma once
// The rows of the code maintenance window's list 超级列表框1: one row per
// action code, the code in column 0 and its status word in column 1.
#include <QString>

class QTreeWidget;

// Shows `word` as the status word just saved for `code`: the row of a code
// the list holds already (whole text, letters compared without regard to
// case) takes the word, keeps its own spelling of the code and moves to the
// top; a code not listed gets a new top row. The row is scrolled into view
// and stays selected if it was.
void ListSavedCode(QTreeWidget* list, const QString& code, const QString& word);
