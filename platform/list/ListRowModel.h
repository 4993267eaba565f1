#pragma once

#include "platform/list/ListRows.h"

#include <gtk/gtk.h>
#include <vector>

// A flat GtkTreeModel over ListRows, with one text column per cell. It copies nothing: a list
// of many rows is filled by appending rows while no view watches, and the view reads the cells
// on demand. The row index is the iterator.
namespace ListRowModel {

// A new model (one reference) over rows, which must outlive it or be released with Forget.
GtkTreeModel* Create(const ListRows* rows);

// The model no longer reads the rows: it reports none from now on.
void Forget(GtkTreeModel* model);

// Tells the views that the row at index has been appended.
void RowAppended(GtkTreeModel* model, int index);

// The row index an iterator of this model stands for.
int IndexOf(const GtkTreeIter* iter);

} // namespace ListRowModel
