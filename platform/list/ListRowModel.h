#pragma once

#include "platform/list/ListRows.h"

#include <gtk/gtk.h>
#include <vector>

// A flat GtkTreeModel over ListRows, with one text column per cell. It copies nothing: the view
// reads the cells on demand, and a refill that swapped in new rows is told to the views as the
// few rows it changed, inserted or deleted, so that neither the view nor an accessibility bridge
// watching it goes over the rows that stayed. The row index is the iterator.
namespace ListRowModel {

// A new model (one reference) over rows, which must outlive it or be released with Forget.
GtkTreeModel* Create(const ListRows* rows);

// The model no longer reads the rows: it reports none from now on.
void Forget(GtkTreeModel* model);

// Tells the views that the row at index has been appended.
void RowAppended(GtkTreeModel* model, int index);

// Tells the views that the rows now hold new texts in place of `oldCount` rows, of which the
// first `same` and the last `sameAtEnd` are unchanged: the rows between are reported as changed,
// then as inserted or deleted, one by one.
void RowsReplaced(GtkTreeModel* model, int oldCount, int same, int sameAtEnd);

// The row of the rows an iterator of this model stands for; -1 for a row that a change is about
// to delete.
int RowOf(GtkTreeModel* model, const GtkTreeIter* iter);

// The row index an iterator of this model stands for, as the views count.
int IndexOf(const GtkTreeIter* iter);

} // namespace ListRowModel
